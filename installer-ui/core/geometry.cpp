/*
 * Computes control layouts as plain numbers, with no drawing or window calls. Each layout function
 * scales its design measures by s, rounds those that must land on whole pixels, and passes text
 * edges through to_pixels. Strokes build on each other: focus_ring grows a shape and hands it to
 * stroke_inside. The functions share no state and can be called in any order.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vqui {
namespace {

std::int32_t to_pixel(float v) {
  // Clamping lets NaN through, and converting NaN or an out-of-range float to an integer is
  // undefined.
  if (std::isnan(v)) return 0;
  constexpr float kLow = -2147483648.0f;
  constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
  return static_cast<std::int32_t>(std::clamp(v, kLow, kHigh));
}

}  // namespace

std::optional<ControlRole> role_from_name(std::string_view name) {
  constexpr std::pair<std::string_view, ControlRole> kNames[] = {
      {"link", ControlRole::link},       {"link-down", ControlRole::link_down}, {"link-back", ControlRole::link_back},
      {"primary", ControlRole::primary}, {"secondary", ControlRole::secondary}, {"checkbox", ControlRole::checkbox},
      {"field", ControlRole::field},
  };
  for (const auto& [text, role] : kNames) {
    if (text == name) return role;
  }
  return std::nullopt;
}

bool is_button_like(ControlRole role) { return role != ControlRole::field && role != ControlRole::progress; }

float rnd(float x) { return std::round(x); }

float scale_for_dpi(unsigned dpi) { return dpi == 0 ? 1.0f : static_cast<float>(dpi) / 96.0f; }

PixelRect to_pixels(float left, float top, float right, float bottom) {
  return {to_pixel(left), to_pixel(top), to_pixel(right), to_pixel(bottom)};
}

Stroke stroke_inside(RoundedRect outer, float pen) {
  // The path moves in by half the pen on each side: a 10 wide shape with pen 2 gets a path from 1
  // to 9.
  const float half = pen / 2;
  return {
      outer, {outer.x + half, outer.y + half, outer.w - pen, outer.h - pen, std::max(0.0f, outer.radius - half)}, pen};
}

Stroke focus_ring(RoundedRect shape, float s) {
  const float gap = rnd(2 * s);
  // At very small scales the gap rounds to 0, but the ring keeps one pixel.
  const float pen = std::max(1.0f, gap);
  const float d = gap + pen;
  return stroke_inside({shape.x - d, shape.y - d, shape.w + 2 * d, shape.h + 2 * d, shape.radius + d}, pen);
}

float clamp_radius(float w, float h, float r) { return std::max(0.0f, std::min({r, w / 2, h / 2})); }

ButtonLayout button_layout(float w, float h, float s) {
  // The inset leaves room for the focus ring: at s = 1 it is 4, the ring's gap of 2 plus its pen
  // of 2.
  const float i = rnd(4 * s);
  return {{i, i, w - 2 * i, h - 2 * i, 8 * s}, std::max(1.0f, rnd(s)), to_pixels(i, i, w - i, h - i)};
}

LinkLayout link_layout(ControlRole role, float w, float h, float text_width, float s) {
  const float pad = rnd(4 * s);
  const bool chevron = role == ControlRole::link_down || role == ControlRole::link_back;
  const float c = chevron ? rnd(10 * s) : 0;
  const float q = chevron ? rnd(6 * s) : 0;
  // Text wider than the control would give a negative start, so the pad is the lower limit.
  const float x = role == ControlRole::link_back ? pad : rnd(std::max(pad, (w - (q + text_width + c)) / 2));
  const float tx = role == ControlRole::link_back ? x + c + q : x;
  LinkLayout layout{x, to_pixels(std::trunc(tx), 0, std::trunc(tx + text_width + 1) + 1, h), 1.5f * s, std::nullopt};
  const float cy = rnd((h - c) / 2);
  if (role == ControlRole::link_down) {
    const float cx = x + text_width + q;
    layout.chevron = {{{cx + 2 * s, cy + 3.5f * s}, {cx + 5 * s, cy + 6.5f * s}, {cx + 8 * s, cy + 3.5f * s}}};
  } else if (role == ControlRole::link_back) {
    layout.chevron = {{{x + 6.5f * s, cy + 2 * s}, {x + 3.5f * s, cy + 5 * s}, {x + 6.5f * s, cy + 8 * s}}};
  }
  return layout;
}

CheckboxLayout checkbox_layout(float w, float h, float s) {
  const float x = rnd(4 * s);
  const float b = rnd(18 * s);
  const float y = rnd((h - b) / 2);
  const float o = (b - 12 * s) / 2;  // centres the tick's 12s square in the box
  return {{x, y, b, b, 4 * s},
          std::max(1.0f, 1.5f * s),
          2 * s,
          {{{x + o + 2.5f * s, y + o + 6.2f * s},
            {x + o + 4.9f * s, y + o + 8.6f * s},
            {x + o + 9.5f * s, y + o + 3.6f * s}}},
          to_pixels(rnd(x + b + 10 * s), 0, w - std::trunc(x), h)};
}

FieldLayout field_layout(float w, float h, float s) {
  const float p = rnd(12 * s);
  return {{0, 0, w, h, 8 * s}, std::max(1.0f, rnd(s)), to_pixels(p, 0, w - p, h)};
}

ProgressLayout progress_layout(float w, float h, float s, float fraction) {
  ProgressLayout layout;
  const float t = std::max(1.0f, rnd(2 * s));
  const float ty = rnd((h - t) / 2);
  const float dash = std::max(2.0f, rnd(8 * s));
  const float gap = std::max(1.0f, rnd(5 * s));
  float x = 0;
  // Draws one dash before testing the width. Dash and gap have minimum sizes, so x always
  // advances.
  do {
    layout.track.push_back({x, ty, std::min(dash, w - x), t});
    x += dash + gap;
  } while (x < w);
  // With `fraction` as the second argument of max, NaN becomes 0 and gives no fill.
  const float f = std::min(1.0f, std::max(0.0f, fraction));
  if (f > 0) {
    const float b = std::max(2.0f, rnd(4 * s));
    layout.fill = RoundedRect{0, rnd((h - b) / 2), std::max(f * w, b), b, 2 * s};
  }
  return layout;
}

}  // namespace vqui
