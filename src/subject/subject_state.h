#pragma once
// Model state of background removal. Created empty at start-up and shared by all commands.
// Three fields, each under its own lock, taken in this order: the session (held for a whole
// job and by the release), then the job slot or the remembered failure, never both at once.
// The model loads on the first request and stays loaded until `subject_release`; a failed
// load is remembered, and answered again without touching the disk, until the release.

#include <mutex>
#include <optional>

#include "models/job_slot.h"
#include "models/model_error.h"
#include "models/runtime/subject_session.h"

namespace marrowlace {

struct SubjectState {
  models::JobSlot job;

  std::mutex failure_lock;
  std::optional<models::ModelError> failure;

  std::mutex session_lock;
  std::optional<models::SubjectModel> session;
};

}  // namespace marrowlace
