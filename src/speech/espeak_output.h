#pragma once
// Reading what the espeak-ng program writes: its voice listing
// (`espeak-ng --voices`) and the WAV sound of `espeak-ng --stdout`. Both
// are read strictly; anything unexpected is an error, never a guess.

#include <optional>
#include <string_view>
#include <vector>

#include "speech/speech_system.h"

namespace marrowlace::speech {

// One voice per line after the heading, in the listing's order: the
// identifier from the file column, the name with its underscores turned
// back into spaces, the language in BCP 47 case ("en-us" → "en-US").
SpeechResult<std::vector<SpeechVoice>> parse_voice_listing(std::string_view listing);

// A language tag in BCP 47 case: the language lower case, a region of two
// letters upper case, a script of four letters in title case, the rest
// (and everything after a singleton "x") lower case.
std::string bcp47_case(std::string_view tag);

struct WavStart {
  unsigned sample_rate = 0;
  std::size_t data_offset = 0;  // where the samples begin
};

// The format of mono 16-bit PCM in a RIFF WAVE file, read from its first
// bytes; none while more bytes are needed. The data chunk's length is not
// read: espeak-ng writing to a pipe cannot go back to fill it in, so the
// samples end with the stream.
SpeechResult<std::optional<WavStart>> wav_start(std::string_view bytes);

}  // namespace marrowlace::speech
