#pragma once
// The installed fonts' commands, both on the pool for blocking work and both
// rejecting with bare texts: `system_fonts_list` {refresh} answers the
// families as JSON; `system_font_bytes` {key} answers one face's raw bytes.

#include "core/command_table.h"

namespace marrowlace::core {

Reply system_fonts_list(const CommandCall& call);
Reply system_font_bytes(const CommandCall& call);

}  // namespace marrowlace::core
