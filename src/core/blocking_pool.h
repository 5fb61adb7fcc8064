#pragma once
// The pool that runs "task" commands and their blocking work.

#include <memory>

#include "core/command.h"

namespace marrowlace::core {

// Work runs on detached worker threads in the order it was posted, up to
// `threads` at a time. Destroying the pool lets running work finish and
// drops work not yet started; nothing waits for the workers, so a command
// still running when the process ends simply ends with it.
class BlockingPool final : public Executor {
 public:
  explicit BlockingPool(unsigned threads);
  ~BlockingPool() override;
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  void post(std::function<void()> work) override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// The process's one pool, made on first use with at least four workers, so
// that a few long tasks (a dialog, a download) never hold up the others.
std::shared_ptr<Executor> process_task_pool();

}  // namespace marrowlace::core
