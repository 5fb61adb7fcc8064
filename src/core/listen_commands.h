#pragma once
// Listening for spoken commands through the offline recogniser:
// `listen_start` {lang, commands} answers {session, engine} or rejects with
// a bare failure word, and the session's outcomes arrive as "listen-event"
// {session, event}; `listen_stop` {session} stops the live session of that
// number; `listen_available` {lang} names the engine that would serve the
// language, or null; `listen_open_settings` {pane} opens the desktop's
// sound settings.

#include "core/command_table.h"

namespace marrowlace::core {

Reply listen_start(const CommandCall& call);
Reply listen_stop(const CommandCall& call);
Reply listen_available(const CommandCall& call);
Reply listen_open_settings(const CommandCall& call);

}  // namespace marrowlace::core
