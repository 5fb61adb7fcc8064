#pragma once
// The graphics-pack commands (core/graphic_packs.h).
//
// `graphic_packs_offered` {}: [{id, name, version, downloaded}], one per
//   offered pack; an empty list when the program offers none.
// `graphic_pack_read` {id}: the offered pack's file, raw. Rejects with
//   "store_download:missing" for a pack not offered or not on disk and
//   "store_download:content" for a file over 8 MiB, which is never read.

#include "core/command_table.h"

namespace marrowlace::core {

Reply graphic_packs_offered(const CommandCall& call);
Reply graphic_pack_read(const CommandCall& call);

}  // namespace marrowlace::core
