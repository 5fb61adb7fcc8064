#pragma once
// Model state of the AI picture tools. Created empty at start-up and shared by all commands.
// The job slot holds the running AI job, whatever its tool: every job-starting command ends the
// one under way, `ai_cancel` ends it by number. Its sessions, remembered failures and prepared
// picture arrive with the AI picture tools themselves, which load nothing until first use.

#include "models/job_slot.h"

namespace marrowlace {

struct AiState {
  models::JobSlot job;
};

}  // namespace marrowlace
