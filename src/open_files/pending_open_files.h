#pragma once
// Paths given to the program before the interface takes them.
//
// Until the page takes the queue, paths wait here; once it has, they are
// sent as events. A page that reloads takes the queue again, so the queue
// reopens when a program page starts loading: paths that arrive while no
// page listens are kept for the next one instead of being sent to nobody.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace marrowlace {

struct PendingOpenFiles {
  std::mutex lock;                 // guards both fields
  std::vector<std::string> paths;  // in arrival order
  bool delivered = false;          // the page has taken the queue; paths go out as events

  // Appends the paths and answers true while the page has not taken the
  // queue; answers false (queueing nothing) once it has.
  bool queue_unless_delivered(const std::vector<std::string>& more) {
    std::lock_guard guard(lock);
    if (delivered) return false;
    paths.insert(paths.end(), more.begin(), more.end());
    return true;
  }

  // What the page takes: everything waiting; from now on paths are sent.
  std::vector<std::string> take() {
    std::lock_guard guard(lock);
    delivered = true;
    return std::exchange(paths, {});
  }

  // A new page is loading: queue again until it takes the queue.
  void reopen() {
    std::lock_guard guard(lock);
    delivered = false;
  }
};

}  // namespace marrowlace
