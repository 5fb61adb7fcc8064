#pragma once
// Face detection's commands: `face_run` takes the finished tensors as its raw
// body and the plan in `x-vq-plan`, runs the detectors on the pool and
// answers their raw outputs; `face_release` drops the models.

#include "core/command_table.h"

namespace marrowlace::core {

Reply face_run(const CommandCall& call);
Reply face_release(const CommandCall& call);

}  // namespace marrowlace::core
