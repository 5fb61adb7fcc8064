#pragma once
// When a window's web process ends unexpectedly (a crash of the web engine,
// or the system ending it for memory), the window would otherwise keep its
// last picture and answer nothing. The window loads its start page again,
// and the interface's start-up offers the recovery copies of the charts that
// were open. A page that keeps bringing its web process down is not loaded
// again and again: after `kMaxRestarts` ends within `kRestartWindow` the
// window stops restarting and says so.

#include <chrono>
#include <deque>

namespace marrowlace::shell {

class PageRestarts {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxRestarts = 3;
  static constexpr std::chrono::seconds kRestartWindow{60};

  // Records an end at `now`; answers whether the page may be loaded again.
  bool record_end(Clock::time_point now) {
    while (!ends_.empty() && now - ends_.front() >= kRestartWindow) ends_.pop_front();
    ends_.push_back(now);
    return static_cast<int>(ends_.size()) <= kMaxRestarts;
  }

 private:
  std::deque<Clock::time_point> ends_;
};

}  // namespace marrowlace::shell
