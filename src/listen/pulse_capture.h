#pragma once
// Sound from the sound server's default source through PulseAudio: 16 kHz
// mono 16-bit samples. Everything runs on the caller's thread with a main
// loop that never blocks longer than the caller allows, so a stop is seen
// even while the source sends nothing (a blocking read on an idle source
// may never return). A monitor source (the speakers' sound, often the
// default when there is no microphone) is refused as no microphone.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/result.h"
#include "listen/listen_types.h"

struct pa_mainloop;
struct pa_context;
struct pa_stream;

namespace marrowlace::listen {

class PulseCapture {
 public:
  // `micDenied` when the server refuses access, `noMic` without a server,
  // a default source or with a monitor as the default source.
  static Result<std::unique_ptr<PulseCapture>, ListenFailure> open();
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;
  ~PulseCapture();

  // Appends what arrived, waiting up to `wait` for some; false once the
  // stream or the server has gone.
  bool read(std::vector<std::int16_t>& into, std::chrono::milliseconds wait);

 private:
  PulseCapture() = default;
  bool run_once(std::chrono::milliseconds wait);

  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::vector<std::uint8_t> odd_byte_;  // half a sample left by the last read
};

}  // namespace marrowlace::listen
