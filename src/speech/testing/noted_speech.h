/*
 * Stands in for `system_speech()` and forwards to it, putting a wrapper around the player that
 * fulfils `first_write` after its first write. Whoever wants the time takes the future from
 * `first_write`, speaks with this object and waits.
 */
#pragma once
// The product's synthesiser and player, noting when the first samples were
// handed to the sound server (for the sound tests and bench/speech).

#include <chrono>
#include <future>

#include "speech/speech_system.h"

namespace marrowlace::speech::testing {

class NotedSpeech final : public SpeechSystem {
 public:
  // A promise takes a single value, so one object serves one utterance: a second player's first
  // write would throw.
  std::promise<std::chrono::steady_clock::time_point> first_write;

  SpeechResult<std::unique_ptr<Synthesizer>> create_synthesizer() override {
    return system_speech().create_synthesizer();
  }
  SpeechResult<std::unique_ptr<Player>> create_player(unsigned sample_rate) override {
    auto player = system_speech().create_player(sample_rate);
    if (!player) return player.error();
    return std::unique_ptr<Player>(std::make_unique<NotedPlayer>(std::move(player).value(), first_write));
  }
  Clock& clock() override { return system_speech().clock(); }

 private:
  struct NotedPlayer final : Player {
    NotedPlayer(std::unique_ptr<Player> inner, std::promise<std::chrono::steady_clock::time_point>& noted)
        : inner(std::move(inner)), noted(noted) {}
    SpeechResult<Done> write(std::span<const std::int16_t> samples) override {
      auto written = inner->write(samples);
      // Set after the write has returned, whether or not it succeeded, so a failed write also
      // releases the waiter.
      if (!first) noted.set_value(std::chrono::steady_clock::now());
      first = true;
      return written;
    }
    SpeechResult<bool> finished() override { return inner->finished(); }
    void flush() override { inner->flush(); }
    std::unique_ptr<Player> inner;
    // Refers to the promise in the `NotedSpeech`, which must therefore outlive its players.
    std::promise<std::chrono::steady_clock::time_point>& noted;
    bool first = false;
  };
};

}  // namespace marrowlace::speech::testing
