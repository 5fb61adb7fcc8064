#pragma once
// Model state of face detection. Created empty at start-up and shared by all commands;
// its sessions, remembered failures and running job arrive with face detection
// itself, which loads nothing until first use.

#include <mutex>

namespace marrowlace {

struct FaceState {
  std::mutex lock;
};

}  // namespace marrowlace
