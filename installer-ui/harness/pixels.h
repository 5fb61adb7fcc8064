// A control's picture as the plug-in paints it for WM_PRINTCLIENT, in a
// 32-bit top-down bitmap that can be sampled and saved.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

class Picture {
 public:
  // Fills the picture with `ground` first, so that what was not painted shows.
  static Picture of(HWND window, std::uint32_t ground = 0xFF00FF);
  int width() const { return width_; }
  int height() const { return height_; }
  // 0xRRGGBB
  std::uint32_t at(int x, int y) const;
  // Whether every pixel is `colour`: nothing was painted over the ground.
  bool all(std::uint32_t colour) const;
  bool save_bmp(const std::wstring& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, top row first
};

// Whether two colours differ by at most `tolerance` in every channel.
bool close_to(std::uint32_t a, std::uint32_t b, int tolerance = 8);
std::string hex(std::uint32_t colour);

}  // namespace harness
