#pragma once
// Speech synthesis: `speech_voices` lists the system's voices as
// {id, name, lang}; `speech_speak` {text, voice, rate} speaks one phrase and
// answers "done" or "stopped" once it has ended or been superseded by a
// newer phrase or by `speech_stop` (shell_commands.h).

#include "core/command_table.h"

namespace marrowlace::core {

Reply speech_voices(const CommandCall& call);
Reply speech_speak(const CommandCall& call);

}  // namespace marrowlace::core
