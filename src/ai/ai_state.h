#pragma once
// Model state of the AI picture tools. Created empty at start-up and shared by all commands;
// its sessions, remembered failures and running job arrive with the AI picture tools
// itself, which loads nothing until first use.

#include <mutex>

namespace marrowlace {

struct AiState {
  std::mutex lock;
};

}  // namespace marrowlace
