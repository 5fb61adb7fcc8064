/*
 * Joins the espeak-ng synthesiser, the PulseAudio player and the steady clock into the one
 * `SpeechSystem` the process uses.
 */
#include <thread>

#include "speech/espeak_synthesizer.h"
#include "speech/pulse_player.h"
#include "speech/speech_system.h"

namespace marrowlace::speech {

namespace {

class SteadyClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds span) override { std::this_thread::sleep_for(span); }
};

class ProductSpeech final : public SpeechSystem {
 public:
  SpeechResult<std::unique_ptr<Synthesizer>> create_synthesizer() override {
    return espeak_synthesizer(kEspeakProgram, espeak_);
  }
  SpeechResult<std::unique_ptr<Player>> create_player(unsigned sample_rate) override {
    return pulse_player(sample_rate);
  }
  Clock& clock() override { return clock_; }

 private:
  SteadyClock clock_;
  // Passed to each synthesiser made here, so it has to outlive them; it lasts as long as the
  // static object below.
  EspeakShared espeak_;
};

}  // namespace

SpeechSystem& system_speech() {
  // Built on the first call, even when several threads make it together.
  static ProductSpeech speech;
  return speech;
}

}  // namespace marrowlace::speech
