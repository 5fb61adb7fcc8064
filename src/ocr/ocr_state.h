#pragma once
// Model state of text recognition. Created empty at start-up and shared by all commands;
// its sessions, remembered failures and running job arrive with text recognition
// itself, which loads nothing until first use.

#include <mutex>

namespace marrowlace {

struct OcrState {
  std::mutex lock;
};

}  // namespace marrowlace
