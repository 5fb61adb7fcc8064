/*
 * Plays mono 16-bit samples through libpulse's simple calls, reached by way of the function table
 * that `pulse_simple_api` loads at run time. `pulse_player` checks that table, opens a stream and
 * hands it to a `PulsePlayer`, which owns it and frees it on destruction. A failed write or
 * latency query comes back as a "play" error, while a failed opening carries `kPlayerStep`, the
 * label that `failure_kind` turns into "noSoundOutput".
 */
#include "speech/pulse_player.h"

#include "speech/pulse_simple_api.h"
#include "speech/speech_error.h"

namespace marrowlace::speech {

namespace {

constexpr std::uint32_t kBufferedMs = 150;
// What is left to hear when `finished` waits for the end instead of
// answering "not yet": one slice of the playback wait.
constexpr pa_usec_t kLastSliceUs = 40'000;

// Only called once `pulse_player` has the functions.
const PulseSimpleApi& pulse() { return pulse_simple_api().value(); }

class PulsePlayer final : public Player {
 public:
  explicit PulsePlayer(pa_simple* stream) : stream_(stream) {}
  PulsePlayer(const PulsePlayer&) = delete;
  PulsePlayer& operator=(const PulsePlayer&) = delete;
  ~PulsePlayer() override { pulse().pa_simple_free(stream_); }

  SpeechResult<Done> write(std::span<const std::int16_t> samples) override {
    int error = 0;
    if (pulse().pa_simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0) return play_failure(error);
    return Done{};
  }

  SpeechResult<bool> finished() override {
    int error = 0;
    const pa_usec_t left = pulse().pa_simple_get_latency(stream_, &error);
    // The latency is unsigned, so the error value -1 is the largest number it can hold. Tested
    // after the comparison below, it would pass for a very long wait.
    if (left == static_cast<pa_usec_t>(-1)) return play_failure(error);
    if (left > kLastSliceUs) return false;
    // Draining blocks until the rest is heard, so it is reached with at most 40 ms left; with 100
    // ms left the caller gets `false` at once.
    if (pulse().pa_simple_drain(stream_, &error) < 0) return play_failure(error);
    return true;
  }

  void flush() override {
    int error = 0;
    pulse().pa_simple_flush(stream_, &error);
  }

 private:
  static Error<std::string> play_failure(int error) { return speech_failure("play", pulse().pa_strerror(error)); }

  pa_simple* stream_;
};

}  // namespace

SpeechResult<std::unique_ptr<Player>> pulse_player(unsigned sample_rate) {
  if (const auto& api = pulse_simple_api(); !api) return api.error();
  const pa_sample_spec spec{PA_SAMPLE_S16LE, sample_rate, 1};
  const auto unset = static_cast<std::uint32_t>(-1);
  // Two bytes a sample: at 16000 Hz the target length is 16000 * 2 * 150 / 1000 = 4800 bytes. The
  // unset fields leave the choice to the server.
  const pa_buffer_attr buffer{unset, static_cast<std::uint32_t>(sample_rate * 2 * kBufferedMs / 1000), unset, unset,
                              unset};
  int error = 0;
  pa_simple* stream = pulse().pa_simple_new(nullptr, "Marrowlace", PA_STREAM_PLAYBACK, nullptr, "read-aloud", &spec,
                                            nullptr, &buffer, &error);
  if (!stream) return speech_failure(std::string(kPlayerStep), pulse().pa_strerror(error));
  return std::unique_ptr<Player>(std::make_unique<PulsePlayer>(stream));
}

}  // namespace marrowlace::speech
