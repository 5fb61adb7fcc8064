/*
 * Maps a control's state and the palette to the colours it is drawn in. The button and checkbox
 * functions share helpers for a solid primary fill and for a quiet fill with a border, so a
 * checked box follows a primary button and an unchecked box a secondary one. The results depend on
 * the arguments alone; no state is kept between calls.
 */
#include "looks.h"

namespace vqui {
namespace {

constexpr float kDisabledFill = 0.4f;

// The fill of a primary button or a checked box.
Argb primary_fill(const Palette& palette, const ControlState& state) {
  // Disabled is tested first, so push and hover cannot change the faded fill. Push then outranks
  // hover, since a pressed control is usually hovered as well.
  if (!state.enabled) return with_alpha(palette[Key::primary], kDisabledFill);
  if (state.pushed) return palette[Key::primaryPressed];
  if (state.hovered) return palette[Key::primaryHover];
  return palette[Key::primary];
}

// The fill of a secondary button or an unchecked box: none at rest.
std::optional<Argb> quiet_fill(const Palette& palette, const ControlState& state) {
  // A push fills the control even when it is disabled; only hover depends on `enabled`.
  if (state.pushed) return palette[Key::pressed];
  if (state.enabled && state.hovered) return palette[Key::hover];
  return std::nullopt;
}

Argb quiet_border(const Palette& palette, const ControlState& state) {
  return state.enabled ? palette[Key::strong] : with_alpha(palette[Key::strong], kDisabledFill);
}

}  // namespace

ButtonLook primary_look(const Palette& palette, const ControlState& state, bool shapes) {
  const Argb bg = palette[Key::bg];
  if (!shapes) return {std::nullopt, std::nullopt, blend_over(palette[Key::onPrimary], bg)};
  const Argb fill = primary_fill(palette, state);
  Argb text = palette[Key::onPrimary];
  // The faded fill is translucent, so it is flattened over the background first; the text at 80 %
  // is then mixed with the colour that really lies behind it.
  if (!state.enabled) text = blend_over(with_alpha(text, 0.8f), blend_over(fill, bg));
  return {fill, std::nullopt, blend_over(text, bg)};
}

ButtonLook secondary_look(const Palette& palette, const ControlState& state, bool shapes) {
  const Argb text = blend_over(state.enabled || !shapes ? palette[Key::ink] : palette[Key::muted], palette[Key::bg]);
  if (!shapes) return {std::nullopt, std::nullopt, text};
  return {quiet_fill(palette, state), quiet_border(palette, state), text};
}

ButtonLook checkbox_look(const Palette& palette, const ControlState& state) {
  const Argb text = state.enabled ? palette[Key::ink] : palette[Key::muted];
  if (state.checked) return {primary_fill(palette, state), std::nullopt, text};
  return {quiet_fill(palette, state), quiet_border(palette, state), text};
}

Argb link_colour(const Palette& palette, const ControlState& state) {
  if (!state.enabled) return blend_over(with_alpha(palette[Key::muted], 0.5f), palette[Key::bg]);
  return state.pushed || state.hovered ? palette[Key::ink] : palette[Key::muted];
}

bool link_underlined(const ControlState& state, bool has_font) {
  // A disabled link has no underline unless it is hovered or shows focus.
  return has_font && (state.enabled || state.hovered || state.focus);
}

}  // namespace vqui
