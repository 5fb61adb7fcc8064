// Anti-aliased shapes through the GDI+ flat interface, and GDI text.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string_view>

#include "geometry.h"
#include "palette.h"

namespace Gdiplus {
class GpGraphics;
}

namespace vqui {

// A GDI+ drawing surface on a device context: anti-aliased, pixel offset by a
// half. Empty when GDI+ cannot draw there; the shapes are then left out.
class Shapes {
 public:
  explicit Shapes(HDC dc);
  ~Shapes();
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;
  // Whether GDI+ could draw here; stays true after finish().
  explicit operator bool() const { return available_; }
  // Ends the shapes before GDI text is drawn over them; later shapes are left out.
  void finish();

  void fill_rounded_rect(Argb colour, RoundedRect shape);
  // A border of `pen` pixels whose outer edge is `outer`.
  void stroke_rounded_rect(Argb colour, RoundedRect outer, float pen);
  void draw_polyline(const std::array<PointF, 3>& points, float width, Argb colour);
  void fill_rectangle(Argb colour, float x, float y, float w, float h);

 private:
  Gdiplus::GpGraphics* graphics_ = nullptr;
  bool available_ = false;
};

// GDI+ for the life of the plug-in's state.
std::optional<ULONG_PTR> start_gdiplus();
void stop_gdiplus(ULONG_PTR token);

// Single-line text without mnemonics, in the colour's red, green and blue.
void draw_text(HDC dc, std::wstring_view text, PixelRect rect, Argb colour, UINT flags);

}  // namespace vqui
