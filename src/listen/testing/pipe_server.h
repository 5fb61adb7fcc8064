#pragma once
// For the tests and the bench: a private PulseAudio server whose default
// source is a pipe the caller writes 16 kHz mono 16-bit samples into, and
// espeak-ng recordings of phrases in that format.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/pulse_server.h"

namespace marrowlace::listen::testing {

class PipeServer {
 public:
  // Null when the pulseaudio program is not installed. Points this
  // process's PulseAudio clients at the new server.
  static std::unique_ptr<PipeServer> start();
  explicit PipeServer(std::unique_ptr<marrowlace::testing::PulseServer> server) : server_(std::move(server)) {}
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;
  ~PipeServer();

  // Writes samples into the source, `speed` times faster than they would
  // be spoken; answers when the last loud sample (above 1% of full scale)
  // went in.
  std::chrono::steady_clock::time_point say(const std::vector<std::int16_t>& samples, double speed = 3) const;
  const std::filesystem::path& folder() const { return server_->folder(); }
  // Makes the monitor of a null sink the default source (true), or the pipe.
  static void monitor_as_default(bool monitor);
  // Ends the server at once, as a crash would.
  void kill() { server_->kill(); }

 private:
  std::unique_ptr<marrowlace::testing::PulseServer> server_;
  int pipe_ = -1;
};

// Faint noise, as a quiet room gives a microphone.
std::vector<std::int16_t> quiet(double seconds);
// espeak-ng's US English voice saying the text, between a second of quiet
// before and 1.5 s after: the same samples on every run.
std::vector<std::int16_t> spoken(const std::string& text);

}  // namespace marrowlace::listen::testing
