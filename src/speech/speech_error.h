#pragma once
// The refusals of the speech commands the interface tells apart: the
// system's speech missing or failing, and no sound output to play on. The
// texts are what the interface reads, so they never change.

#include <cstdint>
#include <string_view>

namespace marrowlace::speech {

enum class SpeechErrorKind : std::uint8_t { unavailable, noSoundOutput };

constexpr std::string_view kind_text(SpeechErrorKind kind) {
  switch (kind) {
    case SpeechErrorKind::unavailable:
      return "unavailable";
    case SpeechErrorKind::noSoundOutput:
      return "noSoundOutput";
  }
  return "unavailable";
}

// The step that opens the player fails when there is no sound system or
// output to play on, however well the voice made its sound.
constexpr std::string_view kPlayerStep = "create player";

constexpr SpeechErrorKind failure_kind(std::string_view step) {
  return step == kPlayerStep ? SpeechErrorKind::noSoundOutput : SpeechErrorKind::unavailable;
}

}  // namespace marrowlace::speech
