// Where each control role puts its shapes and text, in pixels of the client
// area (origin top left) at scale s = dots per inch / 96. Single precision
// throughout, as the painter hands these values to GDI+ unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vqui {

// The way a control is drawn; the numbers are stored in a control's record.
enum class ControlRole : std::uint8_t {
  link = 0,
  link_down = 1,
  link_back = 2,
  primary = 3,
  secondary = 4,
  checkbox = 6,
  field = 7,
  progress = 8,
};

// The role named by a `Style` call; progress is not among them.
std::optional<ControlRole> role_from_name(std::string_view name);

// The roles that follow the pointer and have a button state.
bool is_button_like(ControlRole role);

// Nearest whole number, halves away from zero.
float rnd(float x);

// s for a window's dots per inch; 0 (the call is missing or failed) is 1.
float scale_for_dpi(unsigned dpi);

struct PointF {
  float x, y;
  bool operator==(const PointF&) const = default;
};

struct RoundedRect {
  float x, y, w, h, radius;
  bool operator==(const RoundedRect&) const = default;
};

// A whole-pixel rectangle for GDI text: left, top, right, bottom.
struct PixelRect {
  std::int32_t left, top, right, bottom;
  bool operator==(const PixelRect&) const = default;
};

// Truncates each edge to a whole pixel, clamping values beyond 32 bits.
PixelRect to_pixels(float left, float top, float right, float bottom);

// A ring or border stroked with a pen of `pen` pixels: `path` is the centre
// line the pen follows, so that the stroke's outer edge is `outer`.
struct Stroke {
  RoundedRect outer;
  RoundedRect path;
  float pen;
};
Stroke stroke_inside(RoundedRect outer, float pen);

// The focus ring around a shape: a gap of rnd(2s), then a ring of at least 1 pixel.
Stroke focus_ring(RoundedRect shape, float s);

// The rounded path's corner radius: r limited to half the width and height.
float clamp_radius(float w, float h, float r);

struct ButtonLayout {
  RoundedRect shape;
  float border_pen;  // secondary buttons only
  PixelRect text;
};
ButtonLayout button_layout(float w, float h, float s);

struct LinkLayout {
  float x;  // left of text, gap and chevron together
  PixelRect text;
  float pen;
  std::optional<std::array<PointF, 3>> chevron;
};
// `text_width` is the measured text width (0 without text).
LinkLayout link_layout(ControlRole role, float w, float h, float text_width, float s);

struct CheckboxLayout {
  RoundedRect box;
  float border_pen;
  float tick_pen;
  std::array<PointF, 3> tick;
  PixelRect text;
};
CheckboxLayout checkbox_layout(float w, float h, float s);

struct FieldLayout {
  RoundedRect shape;
  float border_pen;
  PixelRect text;
};
FieldLayout field_layout(float w, float h, float s);

struct Dash {
  float x, y, w, h;
  bool operator==(const Dash&) const = default;
};
struct ProgressLayout {
  std::vector<Dash> track;
  std::optional<RoundedRect> fill;  // none at a fraction of 0
};
ProgressLayout progress_layout(float w, float h, float s, float fraction);

}  // namespace vqui
