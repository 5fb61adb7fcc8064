#pragma once
// Text recognition's commands: `ocr_read_text_crop` reads one line of text
// from a raw picture on the pool and answers {text, confidence};
// `ocr_release` empties both model slots, on the pool too, since it waits
// for a model run under way.

#include "core/command_table.h"

namespace marrowlace::core {

Reply ocr_read_text_crop(const CommandCall& call);
Reply ocr_release(const CommandCall& call);

}  // namespace marrowlace::core
