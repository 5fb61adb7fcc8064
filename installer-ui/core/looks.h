// Which colours a control is drawn in, from its state and the palette.
#pragma once

#include <optional>

#include "palette.h"

namespace vqui {

struct ControlState {
  bool enabled = true;
  bool hovered = false;
  bool pushed = false;
  bool checked = false;  // the indeterminate state counts as unchecked
  bool focus = false;    // focus is on the control and its cue is shown
};

struct ButtonLook {
  std::optional<Argb> fill;    // none: the background shows
  std::optional<Argb> border;  // none: no border
  Argb text;                   // opaque, ready for GDI
};

// `shapes` is false when GDI+ is missing: only the text is drawn then.
ButtonLook primary_look(const Palette& palette, const ControlState& state, bool shapes);
ButtonLook secondary_look(const Palette& palette, const ControlState& state, bool shapes);
// The box's fill and border and the label's colour; the tick is `onPrimary`.
ButtonLook checkbox_look(const Palette& palette, const ControlState& state);

// The link's text and chevron colour, and whether its text is underlined.
Argb link_colour(const Palette& palette, const ControlState& state);
bool link_underlined(const ControlState& state, bool has_font);

}  // namespace vqui
