#pragma once
// The commands whose whole work lies in the application shell. Each runs on
// the window's thread and answers at once.

#include "core/command_table.h"

namespace marrowlace::core {

// {"os": "linux"}, whatever the payload.
Reply platform_info(const CommandCall& call);
// True when the bundled open-source notices were handed to the system's
// default program; false (never a rejection) when the file is missing or
// the system could not open it.
Reply open_source_notices(const CommandCall& call);
// Acknowledges a waiting quit request. Nothing in the native host raises
// one, so this changes nothing in practice.
Reply quit_ack(const CommandCall& call);
// Takes `approved` and clears the waiting quit request.
Reply quit_reply(const CommandCall& call);
Reply speech_stop(const CommandCall& call);
// This process as a document lease records its owner: {"pid", "start",
// "boot"}; null when the system's process records cannot be read.
Reply process_identity(const CommandCall& call);
// Takes `pid`, `start` and `boot` of a recorded owner: true while that
// process runs, false once it has ended, null when it cannot be told
// (another boot, another computer sharing the folder).
Reply process_running(const CommandCall& call);

// Where the notices file lies below the resource folder.
inline constexpr std::string_view kNoticesFile = "legal/open-source-notices.txt";

}  // namespace marrowlace::core
