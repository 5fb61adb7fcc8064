#pragma once

#include <windows.h>

namespace vqui {

// Draws the whole client area of an attached control into `target`, through
// an off-screen bitmap so that the screen changes once per paint.
void paint_control(HWND window, HDC target);

}  // namespace vqui
