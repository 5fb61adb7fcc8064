/*
 * Speaks one request from start to end: each stage hands its product to the next, from synthesiser
 * to sound to player to the playback loop, and a failure ends the chain at once. The lock
 * serialises whole utterances, so a later request queues until the current one finishes or notices
 * that it has been superseded. Listing voices makes its own synthesiser and does not take that
 * lock.
 */
#include "speech/utterance.h"

#include <algorithm>
#include <mutex>

namespace marrowlace::speech {

namespace {

std::mutex speech_lock;

// Feeds the player in slices of 40 ms of sound as the synthesiser makes
// it, then waits in slices of 40 ms for the player to finish; a stop or the
// deadline is noticed within one slice. A player that never finishes ends
// at the deadline.
SpeechResult<SpeechOutcome> play(Player& player, SoundSource& sound, std::chrono::milliseconds allowed,
                                 const Utterance& utterance, Clock& clock) {
  const auto deadline = clock.now() + allowed;
  // At 22050 samples a second a slice is 882 samples. A rate under 25 would round down to 0, and
  // with a slice of 0 the loop would never ask for sound.
  const std::size_t slice = std::max<std::size_t>(1, sound.sample_rate() * kPlaybackSlice.count() / 1000);
  std::vector<std::int16_t> samples;
  std::size_t at = 0;
  bool making = true;
  for (;;) {
    if (utterance.superseded()) {
      player.flush();
      return SpeechOutcome::stopped;
    }
    if (clock.now() >= deadline) {
      player.flush();
      return SpeechOutcome::done;
    }
    if (making && samples.size() - at < slice) {
      // Waits for more only when nothing is left to play.
      auto more = sound.more(samples, at < samples.size() ? std::chrono::milliseconds(0) : kPlaybackSlice);
      if (!more) return more.error();
      making = more.value();
      // Nothing arrived, so go round again: the stop and the deadline are checked before the next
      // wait, and once the sound is complete the loop moves on to waiting for the player.
      if (samples.size() == at) continue;
    }
    if (at < samples.size()) {
      const std::size_t count = std::min(slice, samples.size() - at);
      auto written = player.write(std::span<const std::int16_t>(samples).subspan(at, count));
      if (!written) return written.error();
      at += count;
      continue;
    }
    auto finished = player.finished();
    if (!finished) return finished.error();
    if (finished.value()) return SpeechOutcome::done;
    clock.sleep_for(kPlaybackSlice);
  }
}

std::optional<std::string> listed_voice(Synthesizer& synthesizer, const std::optional<std::string>& wanted) {
  if (!wanted || !synthesizer.has_voice(*wanted)) return std::nullopt;
  return wanted;
}

}  // namespace

SpeechResult<SpeechOutcome> speak(const SpeechRequest& request, const Utterance& utterance, SpeechSystem& system) {
  // Declared first, so it is released last, after the player, the sound and the synthesiser have
  // been destroyed.
  const std::lock_guard lock(speech_lock);
  if (utterance.superseded()) return SpeechOutcome::stopped;
  auto synthesizer = system.create_synthesizer();
  if (!synthesizer) return synthesizer.error();
  const auto voice = listed_voice(*synthesizer.value(), request.voice);
  if (utterance.superseded()) return SpeechOutcome::stopped;
  auto sound = synthesizer.value()->synthesize(request.text, voice, request.rate);
  if (!sound) return sound.error();
  if (utterance.superseded()) return SpeechOutcome::stopped;
  auto player = system.create_player(sound.value()->sample_rate());
  if (!player) return player.error();
  return play(*player.value(), *sound.value(), playback_deadline(request.text, request.rate), utterance,
              system.clock());
}

SpeechResult<std::vector<SpeechVoice>> list_voices(SpeechSystem& system) {
  auto synthesizer = system.create_synthesizer();
  // Keeps the message but replaces the synthesiser's own label.
  if (!synthesizer) return speech_failure("list voices", synthesizer.error().message);
  auto voices = synthesizer.value()->voices();
  if (!voices) return speech_failure("list voices", voices.error().message);
  return std::move(voices).value();
}

}  // namespace marrowlace::speech
