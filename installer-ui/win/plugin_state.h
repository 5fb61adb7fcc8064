// The process-wide state: present from the first successful Init until the
// installer's final unload. One lock guards it and is held only for copies
// and list changes, never while a window is touched.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "palette.h"

namespace vqui {

struct PluginState {
  std::vector<HWND> windows;  // subclassed windows in the order they were attached
  Palette colours;
  ULONG_PTR gdiplus_token = 0;
};

// A copy of the colours, or nothing before the first successful Init.
std::optional<Palette> palette_snapshot();

// Under the lock: a present state takes the new colours; an absent one is
// made by `start`, which answers it or nothing. Answers whether a state is
// present afterwards.
bool install_palette(const Palette& colours, const std::function<std::optional<PluginState>()>& start);

void append_window(HWND window);
void forget_window(HWND window);
// The whole list, leaving the state with none.
std::vector<HWND> take_windows();
// Removes the state; answers it when there was one.
std::optional<PluginState> remove_state();

}  // namespace vqui
