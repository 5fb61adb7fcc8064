#include "config/app_context.h"

namespace marrowlace::config {

// The product mark at 16 x 16: a rounded terracotta tile carrying a cream
// cross stitch, drawn from geometry so the build needs no image file.
WindowIcon window_icon_pixels() {
  constexpr Rgba kTile{181, 84, 60, 255};
  constexpr Rgba kStitch{242, 236, 225, 255};
  constexpr Rgba kClear{0, 0, 0, 0};
  WindowIcon pixels{};
  for (int y = 0; y < kWindowIconSide; ++y) {
    for (int x = 0; x < kWindowIconSide; ++x) {
      const int dx = x < 3 ? 3 - x : (x > 12 ? x - 12 : 0);
      const int dy = y < 3 ? 3 - y : (y > 12 ? y - 12 : 0);
      const bool inside = dx * dx + dy * dy <= 9;  // corners of radius 3
      const bool on_cross = x >= 4 && x <= 11 && y >= 4 && y <= 11 && (x == y || x + y == 15);
      const Rgba c = !inside ? kClear : (on_cross ? kStitch : kTile);
      auto* p = &pixels[(static_cast<std::size_t>(y) * kWindowIconSide + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return pixels;
}

}  // namespace marrowlace::config
