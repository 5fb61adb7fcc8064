/*
 * Plays the part of a microphone: a private PulseAudio server reads a named pipe as its default
 * source, and say() writes samples into that pipe at the pace of speech. start() must come first,
 * as it loads the source, makes it the default and opens the pipe. quiet() and spoken() make the
 * 16 kHz mono samples to write, with the same noise each time so that runs can be compared.
 */
#include "listen/testing/pipe_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace marrowlace::listen::testing {

namespace {

using namespace std::chrono_literals;
using marrowlace::testing::run;

std::vector<std::int16_t> read_samples(const std::filesystem::path& file) {
  // Two bytes make a sample, so an odd last byte is dropped; the list is later cut to what was
  // really read.
  std::vector<std::int16_t> samples(std::filesystem::file_size(file) / 2);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const auto got = std::fread(samples.data(), 2, samples.size(), in);
  std::fclose(in);
  samples.resize(got);
  return samples;
}

}  // namespace

std::unique_ptr<PipeServer> PipeServer::start() {
  auto server =
      marrowlace::testing::PulseServer::start("listen", {"module-null-sink sink_name=speakers", "module-always-sink"});
  if (!server) return nullptr;
  const std::string fifo = (server->folder() / "mic").string();
  // The format, rate and channel count must match what say() writes, since the pipe carries bare
  // samples without a header.
  if (run({"/usr/bin/pactl", "load-module", "module-pipe-source", "source_name=mic", "file=" + fifo, "format=s16le",
           "rate=16000", "channels=1"}) != 0) {
    throw std::runtime_error("the sound server has no pipe source");
  }
  auto made = std::make_unique<PipeServer>(std::move(server));
  monitor_as_default(false);
  // The server made the pipe and holds it open for reading, so this never
  // blocks.
  made->pipe_ = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  if (made->pipe_ < 0) throw std::runtime_error("cannot write the pipe");
  return made;
}

PipeServer::~PipeServer() {
  if (pipe_ >= 0) ::close(pipe_);
}

std::chrono::steady_clock::time_point PipeServer::say(const std::vector<std::int16_t>& samples, double speed) const {
  constexpr std::size_t kPiece = 160;  // 10 ms
  std::size_t last_loud = 0;
  // Finds the last sample louder than 328, well above the -8 to 7 of quiet(); with none, last_loud
  // stays 0 and the first piece counts as the end of speech.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 328) last_loud = i;
  }
  // At speed 2 a 10 ms piece is due every 5 ms.
  const auto pace = std::chrono::duration_cast<std::chrono::steady_clock::duration>(10ms / speed);
  auto due = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point speech_end;
  for (std::size_t at = 0; at < samples.size(); at += kPiece) {
    const std::size_t count = std::min(kPiece, samples.size() - at);
    const auto* bytes = reinterpret_cast<const char*>(samples.data() + at);
    std::size_t left = count * 2;
    // write() may take only part of a piece, so the rest is sent from where it stopped.
    while (left > 0) {
      const auto wrote = ::write(pipe_, bytes, left);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) throw std::runtime_error("the pipe is closed");
      bytes += wrote;
      left -= static_cast<std::size_t>(wrote);
    }
    // True for a single piece: a last_loud of 400 falls in the one from 320 to 479.
    if (at <= last_loud && last_loud < at + count) speech_end = std::chrono::steady_clock::now();
    // Adding to the due time, not to the present, keeps late wake-ups from piling up.
    due += pace;
    std::this_thread::sleep_until(due);
  }
  return speech_end;
}

void PipeServer::monitor_as_default(bool monitor) {
  if (run({"/usr/bin/pactl", "set-default-source", monitor ? "speakers.monitor" : "mic"}) != 0) {
    throw std::runtime_error("cannot choose the default source");
  }
}

std::vector<std::int16_t> quiet(double seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 16000));
  std::uint32_t state = 12345;
  for (auto& sample : samples) {
    // The fixed seed and arithmetic that wraps at 32 bits give the same noise on each call. The
    // top eight bits, 0 to 255, are reduced to 0 to 15 and shifted to -8 to 7: 200 becomes 8, then
    // 0.
    state = state * 1664525U + 1013904223U;
    sample = static_cast<std::int16_t>(static_cast<int>(state >> 24U) % 16 - 8);
  }
  return samples;
}

std::vector<std::int16_t> spoken(const std::string& text) {
  char folder[] = "/tmp/marrowlace-spoken.XXXXXX";
  if (!::mkdtemp(folder)) throw std::runtime_error("no temporary folder");
  const std::string wav = std::string(folder) + "/said.wav";
  const std::string raw = std::string(folder) + "/said.raw";
  // No dither (-D): sox dithers what it resamples with a new seed each
  // time, so a recording would differ from run to run.
  if (run({"/usr/bin/espeak-ng", "-v", "en-us", "-w", wav, text}) != 0 ||
      run({"/usr/bin/sox", "-D", wav, "-t", "raw", "-r", "16000", "-e", "signed", "-b", "16", "-c", "1", raw}) != 0) {
    throw std::runtime_error("could not record \"" + text + "\"");
  }
  auto speech = read_samples(raw);
  std::filesystem::remove_all(folder);
  auto samples = quiet(1.0);
  const auto after = quiet(1.5);
  // The quiet under the speech too, as a microphone hears it.
  for (std::size_t i = 0; i < speech.size(); ++i) {
    // samples still holds only the leading second here, 16000 values, so speech sample 16000 takes
    // noise value 0 again; the clamp keeps a loud sum from wrapping around.
    speech[i] =
        static_cast<std::int16_t>(std::clamp(static_cast<int>(speech[i]) + samples[i % samples.size()], -32768, 32767));
  }
  samples.insert(samples.end(), speech.begin(), speech.end());
  samples.insert(samples.end(), after.begin(), after.end());
  return samples;
}

}  // namespace marrowlace::listen::testing
