#pragma once
// The running job of a model family that cancels: at most one job at a
// time. Starting a job ends the one under way (a second request cancels the
// first), a cancel only sets the job's flag and ends its model run, and the
// job stays in the slot until its own command finishes and takes it out.
//
// The slot knows a job by its ticket, not only by its number: the interface
// counts jobs from 1 again after a reload, so an old job and a new one can
// carry the same number, and the old one's end must not empty the slot of
// the new one.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace marrowlace::models {

// Whole milliseconds since `start`, for a job's timing lines.
inline long long milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A started job's own view: its number and its cancel flag, which is set
// once and never cleared.
class JobTicket {
 public:
  explicit JobTicket(std::uint32_t job) : job_(job), cancel_(std::make_shared<std::atomic<bool>>(false)) {}
  std::uint32_t job() const { return job_; }
  bool cancelled() const { return cancel_->load(); }

 private:
  friend class JobSlot;
  std::uint32_t job_;
  std::shared_ptr<std::atomic<bool>> cancel_;
};

class JobSlot {
 public:
  // Ends the running job, if any, and puts a new one with this number into
  // the slot.
  JobTicket start(std::uint32_t job);

  // Ends the running job when there is one and either no number is given or
  // the number is the job's; otherwise does nothing.
  void cancel(std::optional<std::uint32_t> job = std::nullopt);

  // How to end the model run that `ticket` starts now; kept only while the
  // slot still holds that job. A job cancelled before this call has its
  // run ended at once.
  void set_run_ender(const JobTicket& ticket, std::function<void()> end_run);

  // Takes the job out of the slot if the slot still holds it.
  void finish(const JobTicket& ticket);

  // The number of the job in the slot.
  std::optional<std::uint32_t> running() const;

 private:
  struct ActiveJob {
    JobTicket ticket;
    std::function<void()> end_run;
  };
  static void end(ActiveJob& active);

  mutable std::mutex lock_;
  std::optional<ActiveJob> active_;
};

}  // namespace marrowlace::models
