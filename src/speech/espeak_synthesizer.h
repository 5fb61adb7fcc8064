#pragma once
// The espeak-ng program as the synthesiser. espeak-ng is GPL-licensed, so
// the program never links it: it runs as a child process with a fixed
// argument list, reads the text on its standard input and writes WAV on its
// standard output. The text never reaches a command line or a shell, and a
// voice reaches the argument list only once it matched a listed identifier.

#include <filesystem>
#include <memory>

#include "speech/speech_system.h"

namespace marrowlace::speech {

inline constexpr std::string_view kEspeakProgram = "/usr/bin/espeak-ng";
// espeak-ng's own default is British English.
inline constexpr std::string_view kDefaultVoice = "gmw/en-US";
// espeak-ng's normal speed in words a minute.
inline constexpr double kNormalWordsPerMinute = 175;

// "create synthesizer" fails when `program` is not an executable file.
SpeechResult<std::unique_ptr<Synthesizer>> espeak_synthesizer(const std::filesystem::path& program);

// The text as espeak-ng is given it: espeak-ng reads "[[" as the start of
// phoneme codes, so a space goes between two opening brackets and the text
// is read as text.
std::string espeak_text(std::string_view text);

}  // namespace marrowlace::speech
