#include "models/job_slot.h"

namespace marrowlace::models {

void JobSlot::end(ActiveJob& active) {
  active.ticket.cancel_->store(true);
  // Ending a run that has already stopped is harmless; a failure to end it
  // leaves the job to see its flag at its next check.
  if (active.end_run) {
    try {
      active.end_run();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the flag is set, which is what counts
    }
  }
}

JobTicket JobSlot::start(std::uint32_t job) {
  JobTicket ticket(job);
  std::lock_guard guard(lock_);
  if (active_) end(*active_);
  active_.emplace(ActiveJob{ticket, {}});
  return ticket;
}

void JobSlot::cancel(std::optional<std::uint32_t> job) {
  std::lock_guard guard(lock_);
  if (active_ && (!job || *job == active_->ticket.job())) end(*active_);
}

void JobSlot::set_run_ender(const JobTicket& ticket, std::function<void()> end_run) {
  std::lock_guard guard(lock_);
  if (!active_ || active_->ticket.cancel_ != ticket.cancel_) return;
  active_->end_run = std::move(end_run);
  if (ticket.cancelled()) end(*active_);
}

void JobSlot::finish(const JobTicket& ticket) {
  std::lock_guard guard(lock_);
  if (active_ && active_->ticket.cancel_ == ticket.cancel_) active_.reset();
}

std::optional<std::uint32_t> JobSlot::running() const {
  std::lock_guard guard(lock_);
  if (!active_) return std::nullopt;
  return active_->ticket.job();
}

}  // namespace marrowlace::models
