#pragma once
// The flags of a quit request. Quitting runs through the window's close
// request; nothing in the host sets `pending`.

#include <atomic>

namespace marrowlace {

struct QuitGate {
  std::atomic<bool> pending{false};
  std::atomic<bool> acked{false};
};

}  // namespace marrowlace
