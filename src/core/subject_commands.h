#pragma once
// Background removal's commands: `subject_find` runs a job on the pool and
// answers the `VQM1` mask bytes, sending "subject-progress" events
// {job, stage, fraction} as it goes; `subject_release` drops the model.

#include "core/command_table.h"

namespace marrowlace::core {

Reply subject_find(const CommandCall& call);
Reply subject_release(const CommandCall& call);

}  // namespace marrowlace::core
