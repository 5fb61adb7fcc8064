#pragma once
// Model state of background removal. Created empty at start-up and shared by all commands;
// its sessions, remembered failures and running job arrive with background removal
// itself, which loads nothing until first use.

#include <mutex>

namespace marrowlace {

struct SubjectState {
  std::mutex lock;
};

}  // namespace marrowlace
