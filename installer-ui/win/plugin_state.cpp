/*
 * Keeps one optional state behind one exclusive lock; each function declared in the header holds
 * the lock for its whole body and works on the state in place. Calls on the window list find
 * nothing to do while no state is present. The taking functions move the content out, so the
 * caller can work on it after the lock is released.
 */
#include "plugin_state.h"

#include <algorithm>
#include <utility>

namespace vqui {
namespace {

SRWLOCK g_lock = SRWLOCK_INIT;

class StateLock {
 public:
  StateLock() { AcquireSRWLockExclusive(&g_lock); }
  ~StateLock() { ReleaseSRWLockExclusive(&g_lock); }
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;
};

std::optional<PluginState>& the_state() {
  static std::optional<PluginState> instance;
  return instance;
}

}  // namespace

bool install_palette(const Palette& colours, const std::function<std::optional<PluginState>()>& start) {
  StateLock lock;
  auto& state = the_state();
  if (state) {
    state->colours = colours;
    return true;
  }
  // `start` runs with the lock held, and an SRW lock is not recursive: calling back into this
  // module from it would deadlock.
  state = start();
  return state.has_value();
}

std::optional<Palette> palette_snapshot() {
  StateLock lock;
  const auto& state = the_state();
  if (!state) return std::nullopt;
  return state->colours;
}

void append_window(HWND window) {
  StateLock lock;
  auto& state = the_state();
  if (state && std::find(state->windows.begin(), state->windows.end(), window) == state->windows.end()) {
    state->windows.push_back(window);
  }
}

void forget_window(HWND window) {
  StateLock lock;
  auto& state = the_state();
  if (state) std::erase(state->windows, window);
}

std::vector<HWND> take_windows() {
  StateLock lock;
  auto& state = the_state();
  if (!state) return {};
  return std::exchange(state->windows, {});
}

std::optional<PluginState> remove_state() {
  StateLock lock;
  return std::exchange(the_state(), std::nullopt);
}

}  // namespace vqui
