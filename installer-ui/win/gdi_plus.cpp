/*
 * Draws anti-aliased shapes with GDI+ and text with GDI on the same device context. A Shapes
 * object owns one graphics object, and each drawing method makes the path, brush or pen it needs
 * and frees it on return. When one of these cannot be made, the shape is left out and no error is
 * reported. start_gdiplus has to succeed before a Shapes is constructed, and every Shapes has to
 * be gone before stop_gdiplus.
 */
#include "gdi_plus.h"

#include <gdiplus.h>

#include <algorithm>
#include <memory>

namespace vqui {
namespace {

namespace flat = Gdiplus::DllExports;
using Gdiplus::Ok;

// GDI+ objects that delete themselves.
template <typename T, Gdiplus::GpStatus(WINGDIPAPI* Delete)(T*)>
struct Deleter {
  // unique_ptr does not call its deleter for null, so Delete receives a real object.
  void operator()(T* object) const { Delete(object); }
};
using Path = std::unique_ptr<Gdiplus::GpPath, Deleter<Gdiplus::GpPath, flat::GdipDeletePath>>;
using Brush = std::unique_ptr<Gdiplus::GpBrush, Deleter<Gdiplus::GpBrush, flat::GdipDeleteBrush>>;
using Pen = std::unique_ptr<Gdiplus::GpPen, Deleter<Gdiplus::GpPen, flat::GdipDeletePen>>;

Brush solid_brush(Argb colour) {
  Gdiplus::GpSolidFill* brush = nullptr;
  if (flat::GdipCreateSolidFill(colour, &brush) != Ok) return nullptr;
  return Brush(brush);
}

Pen pixel_pen(Argb colour, float width) {
  Gdiplus::GpPen* pen = nullptr;
  if (flat::GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen) != Ok) return nullptr;
  return Pen(pen);
}

// The rounded rectangle as a path with the alternate fill mode; empty when it cannot be made.
Path rounded_rect_path(RoundedRect shape) {
  Gdiplus::GpPath* raw = nullptr;
  if (flat::GdipCreatePath(Gdiplus::FillModeAlternate, &raw) != Ok) return nullptr;
  // Owned before any segment is added, so every later exit frees it.
  Path path(raw);
  const auto [x, y, w, h, radius] = shape;
  // Each arc's box is 2r wide and starts a quarter turn after the last; the path joins the arcs
  // with straight lines. For 100 by 30 at the origin with r = 4, d is 8 and the boxes start at x 0
  // or 92 and y 0 or 22.
  const float r = clamp_radius(w, h, radius);
  if (r > 0.01f) {
    const float d = 2 * r;
    flat::GdipAddPathArc(raw, x, y, d, d, 180, 90);
    flat::GdipAddPathArc(raw, x + w - d, y, d, d, 270, 90);
    flat::GdipAddPathArc(raw, x + w - d, y + h - d, d, d, 0, 90);
    flat::GdipAddPathArc(raw, x, y + h - d, d, d, 90, 90);
  } else {
    // Corners this small are drawn square, because an arc needs a box with a size. Three sides are
    // enough: closing the figure adds the fourth.
    flat::GdipAddPathLine(raw, x, y, x + w, y);
    flat::GdipAddPathLine(raw, x + w, y, x + w, y + h);
    flat::GdipAddPathLine(raw, x + w, y + h, x, y + h);
  }
  // Closing also gives a stroke a proper join at the starting point in place of two loose ends.
  flat::GdipClosePathFigure(raw);
  return path;
}

}  // namespace

Shapes::Shapes(HDC dc) {
  if (flat::GdipCreateFromHDC(dc, &graphics_) != Ok) {
    graphics_ = nullptr;
    return;
  }
  available_ = true;
  flat::GdipSetSmoothingMode(graphics_, Gdiplus::SmoothingModeAntiAlias);
  // Whole coordinates then lie on pixel edges: a fill from 0 to 10 covers columns 0 to 9
  // completely, with no blurred edge.
  flat::GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
}

Shapes::~Shapes() { finish(); }

void Shapes::finish() {
  if (graphics_) flat::GdipDeleteGraphics(graphics_);
  // Null makes a second call do nothing, as when the destructor follows an explicit finish(), and
  // it is what the drawing methods test.
  graphics_ = nullptr;
}

void Shapes::fill_rounded_rect(Argb colour, RoundedRect shape) {
  if (graphics_ == nullptr || shape.w <= 0 || shape.h <= 0 || alpha_of(colour) == 0) return;
  const Path path = rounded_rect_path(shape);
  const Brush brush = solid_brush(colour);
  if (path && brush) flat::GdipFillPath(graphics_, brush.get(), path.get());
}

void Shapes::stroke_rounded_rect(Argb colour, RoundedRect outer, float pen_width) {
  if (graphics_ == nullptr) return;
  // A pen is centred on its path, so the path has to run half a pen width inside the outer edge: 1
  // pixel for a pen of 2.
  const Path path = rounded_rect_path(stroke_inside(outer, pen_width).path);
  const Pen pen = pixel_pen(colour, pen_width);
  if (path && pen) flat::GdipDrawPath(graphics_, pen.get(), path.get());
}

void Shapes::draw_polyline(const std::array<PointF, 3>& points, float width, Argb colour) {
  if (graphics_ == nullptr) return;
  const Pen pen = pixel_pen(colour, width);
  if (!pen) return;
  flat::GdipSetPenStartCap(pen.get(), Gdiplus::LineCapRound);
  flat::GdipSetPenEndCap(pen.get(), Gdiplus::LineCapRound);
  flat::GdipSetPenLineJoin(pen.get(), Gdiplus::LineJoinRound);
  const Gdiplus::GpPointF line[] = {{points[0].x, points[0].y}, {points[1].x, points[1].y}, {points[2].x, points[2].y}};
  flat::GdipDrawLines(graphics_, pen.get(), line, 3);
}

void Shapes::fill_rectangle(Argb colour, float x, float y, float w, float h) {
  if (graphics_ == nullptr) return;
  const Brush brush = solid_brush(colour);
  if (brush) flat::GdipFillRectangle(graphics_, brush.get(), x, y, w, h);
}

std::optional<ULONG_PTR> start_gdiplus() {
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread and codecs on
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Ok) return std::nullopt;
  return token;
}

void stop_gdiplus(ULONG_PTR token) { Gdiplus::GdiplusShutdown(token); }

void draw_text(HDC dc, std::wstring_view text, PixelRect rect, Argb colour, UINT flags) {
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  // GDI text has no alpha, and its colour value keeps red in the lowest byte, so the channels are
  // repacked: 0xFF102030 becomes 0x00302010.
  SetTextColor(dc, RGB(red_of(colour), green_of(colour), blue_of(colour)));
  RECT box{rect.left, rect.top, rect.right, rect.bottom};
  // Texts are drawn as they are unless the caller hides mnemonic prefixes:
  // a button's "&Close" is "Close" on screen, a path keeps its "&".
  const UINT prefix = (flags & DT_HIDEPREFIX) != 0 ? 0U : static_cast<UINT>(DT_NOPREFIX);
  // The length is passed because a view need not end in a null. It is capped since DrawTextW takes
  // an int, where -1 would mean null-terminated text.
  DrawTextW(dc, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)), &box,
            flags | DT_SINGLELINE | prefix);
}

}  // namespace vqui
