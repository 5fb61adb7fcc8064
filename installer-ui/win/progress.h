#pragma once

#include <windows.h>

namespace vqui {

// The bar has taken a new position or range: the fill eases towards it (or
// moves at once) and the label shows the new percentage.
void update_progress(HWND bar, bool animate);

// One step of the fill's easing, on the bar's animation timer.
void animation_tick(HWND bar);

}  // namespace vqui
