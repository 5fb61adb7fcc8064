#pragma once
// Paths given to the program before the interface takes them.

#include <mutex>
#include <string>
#include <vector>

namespace marrowlace {

struct PendingOpenFiles {
  std::mutex lock;                 // guards both fields
  std::vector<std::string> paths;  // in arrival order
  bool delivered = false;          // the interface has taken the queue once
};

}  // namespace marrowlace
