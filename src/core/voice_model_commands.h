#pragma once
// `voice_model_read`, on the pool for blocking work: the offline voice
// model's archive as raw bytes, or one bare text, "missing", "damaged" or
// "failed".

#include "core/command_table.h"

namespace marrowlace::core {

Reply voice_model_read(const CommandCall& call);

}  // namespace marrowlace::core
