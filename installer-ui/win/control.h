// Subclassed controls: each carries a record behind the window property
// "vqui", and control_proc paints it and forwards everything else.
#pragma once

#include <windows.h>

#include "geometry.h"
#include "progress_animation.h"

namespace vqui {

struct ControlRecord {
  WNDPROC prev_proc = nullptr;  // the procedure the subclassing replaced
  HWND label = nullptr;         // the percentage label of a progress bar
  ProgressAnimation animation;
  ControlRole role = ControlRole::link;
  bool hovered = false;
};

ControlRecord* record_of(HWND window);

// Subclasses the window, or changes the role and label of one already
// subclassed. False leaves the window as it was.
bool attach_control(HWND window, ControlRole role, HWND label);

// Ends the subclassing: stops the animation timer, gives the window its own
// procedure back (when it still exists) and frees the record.
void release_control(HWND window);

// Paints a state change before the message handling returns.
void redraw(HWND window);

LRESULT CALLBACK control_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vqui
