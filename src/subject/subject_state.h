#pragma once
// Model state of background removal. Created empty at start-up and shared by all commands.
// The job slot holds the running background-removal job: each new request ends the one under
// way, `subject_cancel` ends it by number. Its session and remembered load failure arrive with
// background removal itself, which loads nothing until first use.

#include "models/job_slot.h"

namespace marrowlace {

struct SubjectState {
  models::JobSlot job;
};

}  // namespace marrowlace
