#include "gdi_plus.h"

#include <gdiplus.h>

#include <algorithm>

namespace vqui {
namespace {

namespace flat = Gdiplus::DllExports;
using Gdiplus::Ok;

// A path of the rounded rectangle, alternate fill; nullptr when it cannot be made.
Gdiplus::GpPath* rounded_rect_path(RoundedRect shape) {
  Gdiplus::GpPath* path = nullptr;
  if (flat::GdipCreatePath(Gdiplus::FillModeAlternate, &path) != Ok) return nullptr;
  const auto [x, y, w, h, radius] = shape;
  const float r = clamp_radius(w, h, radius);
  if (r > 0.01f) {
    const float d = 2 * r;
    flat::GdipAddPathArc(path, x, y, d, d, 180, 90);
    flat::GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    flat::GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    flat::GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
  } else {
    flat::GdipAddPathLine(path, x, y, x + w, y);
    flat::GdipAddPathLine(path, x + w, y, x + w, y + h);
    flat::GdipAddPathLine(path, x + w, y + h, x, y + h);
  }
  flat::GdipClosePathFigure(path);
  return path;
}

class Brush {
 public:
  explicit Brush(Argb colour) { flat::GdipCreateSolidFill(colour, &brush_); }
  ~Brush() {
    if (brush_) flat::GdipDeleteBrush(brush_);
  }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  Gdiplus::GpBrush* get() const { return brush_; }

 private:
  Gdiplus::GpSolidFill* brush_ = nullptr;
};

class Pen {
 public:
  Pen(Argb colour, float width) { flat::GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen_); }
  ~Pen() {
    if (pen_) flat::GdipDeletePen(pen_);
  }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Gdiplus::GpPen* get() const { return pen_; }

 private:
  Gdiplus::GpPen* pen_ = nullptr;
};

}  // namespace

Shapes::Shapes(HDC dc) {
  if (flat::GdipCreateFromHDC(dc, &graphics_) != Ok) {
    graphics_ = nullptr;
    return;
  }
  available_ = true;
  flat::GdipSetSmoothingMode(graphics_, Gdiplus::SmoothingModeAntiAlias);
  flat::GdipSetPixelOffsetMode(graphics_, Gdiplus::PixelOffsetModeHalf);
}

Shapes::~Shapes() { finish(); }

void Shapes::finish() {
  if (graphics_) flat::GdipDeleteGraphics(graphics_);
  graphics_ = nullptr;
}

void Shapes::fill_rounded_rect(Argb colour, RoundedRect shape) {
  if (graphics_ == nullptr || shape.w <= 0 || shape.h <= 0 || alpha_of(colour) == 0) return;
  Gdiplus::GpPath* path = rounded_rect_path(shape);
  if (path == nullptr) return;
  Brush brush(colour);
  if (brush.get()) flat::GdipFillPath(graphics_, brush.get(), path);
  flat::GdipDeletePath(path);
}

void Shapes::stroke_rounded_rect(Argb colour, RoundedRect outer, float pen_width) {
  if (graphics_ == nullptr) return;
  Gdiplus::GpPath* path = rounded_rect_path(stroke_inside(outer, pen_width).path);
  if (path == nullptr) return;
  Pen pen(colour, pen_width);
  if (pen.get()) flat::GdipDrawPath(graphics_, pen.get(), path);
  flat::GdipDeletePath(path);
}

void Shapes::draw_polyline(const std::array<PointF, 3>& points, float width, Argb colour) {
  if (graphics_ == nullptr) return;
  Pen pen(colour, width);
  if (pen.get() == nullptr) return;
  flat::GdipSetPenStartCap(pen.get(), Gdiplus::LineCapRound);
  flat::GdipSetPenEndCap(pen.get(), Gdiplus::LineCapRound);
  flat::GdipSetPenLineJoin(pen.get(), Gdiplus::LineJoinRound);
  const Gdiplus::GpPointF line[] = {{points[0].x, points[0].y}, {points[1].x, points[1].y}, {points[2].x, points[2].y}};
  flat::GdipDrawLines(graphics_, pen.get(), line, 3);
}

void Shapes::fill_rectangle(Argb colour, float x, float y, float w, float h) {
  if (graphics_ == nullptr) return;
  Brush brush(colour);
  if (brush.get()) flat::GdipFillRectangle(graphics_, brush.get(), x, y, w, h);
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
  SetTextColor(dc, RGB(red_of(colour), green_of(colour), blue_of(colour)));
  RECT box{rect.left, rect.top, rect.right, rect.bottom};
  DrawTextW(dc, text.data(), static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)), &box,
            flags | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace vqui
