#pragma once
// One utterance at a time: an accepted request takes a number from the
// process's utterance counter; any later number (a newer utterance or a
// stop) supersedes it. The utterance holds the process-wide speech lock
// from its first check until its synthesiser and player are released, and
// checks whether it is superseded before synthesis, after it and at every
// 40 ms of playback.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "speech/speech_request.h"
#include "speech/speech_system.h"

namespace marrowlace::speech {

enum class SpeechOutcome { done, stopped };

inline std::string_view outcome_text(SpeechOutcome outcome) {
  return outcome == SpeechOutcome::done ? "done" : "stopped";
}

struct Utterance {
  const std::atomic<std::uint64_t>& generation;
  std::uint64_t number;

  bool superseded() const { return generation.load() != number; }
};

inline constexpr std::chrono::milliseconds kPlaybackSlice{40};

// Speaks the request and answers once playback has ended ("done"), the
// deadline of `playback_deadline` has passed ("done") or the utterance was
// superseded ("stopped"); a failing step answers its label and text. A
// voice that matches no listed id, exactly, speaks with the default voice.
SpeechResult<SpeechOutcome> speak(const SpeechRequest& request, const Utterance& utterance, SpeechSystem& system);

// The voices in the system's order; any failure is labelled "list voices".
SpeechResult<std::vector<SpeechVoice>> list_voices(SpeechSystem& system);

}  // namespace marrowlace::speech
