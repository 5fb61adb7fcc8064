#pragma once
// The AI picture tools' commands for object selection and the release:
// `ai_select_prepare` runs the encoder on a raw picture as the AI job and
// keeps its output; `ai_select_mask` answers the `VQI1` mask of a prompt
// against that picture without cancelling or starting a job;
// `ai_outline`, `ai_upscale` and `ai_remove_object` run their model on a raw
// picture as the AI job and answer its `VQI1` picture or mask;
// `ai_release` cancels the running job and drops the sessions, the prepared
// picture and the remembered failures.

#include "core/command_table.h"

namespace marrowlace::core {

Reply ai_select_prepare(const CommandCall& call);
Reply ai_select_mask(const CommandCall& call);
Reply ai_outline(const CommandCall& call);
Reply ai_upscale(const CommandCall& call);
Reply ai_remove_object(const CommandCall& call);
Reply ai_release(const CommandCall& call);

}  // namespace marrowlace::core
