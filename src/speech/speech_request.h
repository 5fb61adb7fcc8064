#pragma once
// What `speech_speak` is asked to say, checked before anything is spoken: a
// refused request never touches the utterance counter, so it never stops
// the utterance that is playing.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace marrowlace::speech {

struct SpeechRequest {
  std::string text;                  // as it came, not trimmed
  std::optional<std::string> voice;  // a listed voice id; none: the default voice
  double rate = 1.0;                 // a factor of the voice's normal speed, 0.5 to 2.0
};

enum class RequestError { invalid };

inline constexpr std::size_t kMaxTextCodePoints = 4000;
inline constexpr std::size_t kMaxVoiceCodePoints = 512;
inline constexpr double kSlowestRate = 0.5;
inline constexpr double kFastestRate = 2.0;

// The checks in their fixed order; the first that fails names the fault
// ("nothing to say", "phrase too long", "bad voice id", "bad rate"). The
// rate of an accepted request is clamped into 0.5 to 2.0. The texts are
// valid UTF-8 (the command bridge parsed them from JSON).
Result<SpeechRequest, RequestError> check_request(std::string text, std::optional<std::string> voice, double rate);

// How long playback may last before the utterance ends as "done" even
// though the player never reported an end: (N × 0.12 + 10) ÷ rate seconds
// for N code points, kept within 10 and 600 seconds.
std::chrono::milliseconds playback_deadline(std::string_view text, double rate);

}  // namespace marrowlace::speech
