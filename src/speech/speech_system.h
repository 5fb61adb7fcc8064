#pragma once
// What an utterance needs from the system: a synthesiser that lists voices
// and turns text into samples, a player for those samples and a clock. The
// product's are espeak-ng and PulseAudio (`system_speech()`); tests hand in
// their own.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace marrowlace::speech {

struct SpeechVoice {
  std::string id;    // "gmw/en-US"
  std::string name;  // "English (America)"
  std::string lang;  // "en-US"; "" when the system cannot tell
};

// A failing system step: `code` is the step's label ("synthesize"),
// `message` the system's own words for the failure.
template <typename T>
using SpeechResult = Result<T, std::string>;

inline Error<std::string> speech_failure(std::string label, std::string text) {
  return {std::move(label), std::move(text)};
}

// "unavailable: <label>: <text>", the message the interface receives.
inline std::string failure_message(const Error<std::string>& failure) {
  return "unavailable: " + failure.code + ": " + failure.message;
}

// Sound as the synthesiser makes it: mono 16-bit samples, handed over
// while the rest is still being made so that playback starts early.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual unsigned sample_rate() const = 0;
  // Appends the samples made since the last call, waiting up to `wait` for
  // some; false once the sound is complete.
  virtual SpeechResult<bool> more(std::vector<std::int16_t>& into, std::chrono::milliseconds wait) = 0;
};

class Synthesizer {
 public:
  virtual ~Synthesizer() = default;
  // In the system's order.
  virtual SpeechResult<std::vector<SpeechVoice>> voices() = 0;
  // Whether a listed voice has exactly this id; a failed listing has none.
  // A synthesiser that keeps its listing lists again before it answers no.
  virtual bool has_voice(const std::string& id) {
    auto listed = voices();
    return listed && std::ranges::find(listed.value(), id, &SpeechVoice::id) != listed.value().end();
  }
  // Starts making the sound and answers once its format is known. `voice`
  // is a listed id; none speaks with the default voice.
  virtual SpeechResult<std::unique_ptr<SoundSource>> synthesize(std::string_view text,
                                                                const std::optional<std::string>& voice,
                                                                double rate) = 0;
};

class Player {
 public:
  virtual ~Player() = default;
  // Queues samples; blocks while the sound server's buffer is full.
  virtual SpeechResult<Done> write(std::span<const std::int16_t> samples) = 0;
  // True once everything written has been heard.
  virtual SpeechResult<bool> finished() = 0;
  // Drops what is queued and not yet heard, so a stop is silent at once.
  virtual void flush() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
  virtual void sleep_for(std::chrono::milliseconds span) = 0;
};

class SpeechSystem {
 public:
  virtual ~SpeechSystem() = default;
  virtual SpeechResult<std::unique_ptr<Synthesizer>> create_synthesizer() = 0;
  virtual SpeechResult<std::unique_ptr<Player>> create_player(unsigned sample_rate) = 0;
  virtual Clock& clock() = 0;
};

// espeak-ng run as a child process, played through PulseAudio.
SpeechSystem& system_speech();

}  // namespace marrowlace::speech
