/*
 * Runs posted work on detached threads that take it from one queue under one mutex. Each worker
 * holds its own reference to that shared state, so the state outlives the pool while a worker is
 * still busy. Stopping empties the queue, and a worker leaves the next time it looks there.
 */
#include "core/blocking_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace marrowlace::core {

struct BlockingPool::Shared {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  bool stopping = false;
};

BlockingPool::BlockingPool(unsigned threads) : shared_(std::make_shared<Shared>()) {
  // A count of zero still gets one worker, or posted work would never run.
  for (unsigned i = 0; i < std::max(1u, threads); ++i) {
    std::thread([shared = shared_] {
      for (;;) {
        std::function<void()> work;
        {
          std::unique_lock lock(shared->lock);
          shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
          if (shared->stopping) return;
          work = std::move(shared->queue.front());
          shared->queue.pop_front();
        }
        // Called without the lock, so long work holds up neither `post` nor the other workers.
        work();
      }
    }).detach();
  }
}

BlockingPool::~BlockingPool() {
  {
    std::lock_guard lock(shared_->lock);
    shared_->stopping = true;
    shared_->queue.clear();
  }
  shared_->wake.notify_all();
}

void BlockingPool::post(std::function<void()> work) {
  {
    std::lock_guard lock(shared_->lock);
    if (shared_->stopping) return;
    shared_->queue.push_back(std::move(work));
  }
  shared_->wake.notify_one();
}

std::shared_ptr<Executor> process_task_pool() {
  static const std::shared_ptr<Executor> pool =
      std::make_shared<BlockingPool>(std::max(4u, std::thread::hardware_concurrency()));
  return pool;
}

}  // namespace marrowlace::core
