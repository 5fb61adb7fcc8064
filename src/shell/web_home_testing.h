#pragma once
// Removing a desktop test's private home. The web engine's helper processes
// outlive the window for a moment and may still write into its data folder,
// so a single remove_all can find a folder refilled behind it: try again
// for a few seconds, and never fail the test over the leftovers.

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace marrowlace::shell::testing {

inline void remove_web_home(const std::filesystem::path& home) {
  using namespace std::chrono_literals;
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::error_code error;
    std::filesystem::remove_all(home, error);
    if (!error && !std::filesystem::exists(home, error)) return;
    std::this_thread::sleep_for(100ms);
  }
}

}  // namespace marrowlace::shell::testing
