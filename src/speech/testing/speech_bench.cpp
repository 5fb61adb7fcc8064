// bench/speech: `speech_speak` from the call to the first samples written
// and to the first sound on the sink, and from a stop to silence, against
// the espeak-ng program speaking the same phrase to the same sink (its own
// start to first sound, and its end by SIGTERM to silence). The sink's
// monitor is read in 10 ms pieces, so both sides carry the same few
// milliseconds of measuring delay. Runs from SPEECH_BENCH_RUNS (default 7).

#include <pulse/error.h>
#include <pulse/simple.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/testing/bench_figures.h"
#include "speech/child_program.h"
#include "speech/espeak_synthesizer.h"
#include "speech/testing/noted_speech.h"
#include "speech/testing/sound_server.h"
#include "speech/utterance.h"

namespace {

using namespace std::chrono_literals;
using namespace marrowlace::speech;
using marrowlace::bench::Clock;
using marrowlace::bench::report;

constexpr std::string_view kPhrase = "Row 2. Wrong side, left to right.";
constexpr int kLoud = 328;           // 1% of full scale
constexpr std::size_t kPiece = 160;  // 10 ms at 16 kHz

// Reads the sink's monitor and keeps the time of every loud piece.
class Listener {
 public:
  Listener() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, 16000, 1};
    const auto unset = static_cast<std::uint32_t>(-1);
    // The last field is the fragment size in bytes: 160 samples of two bytes make 320, which asks
    // the server for 10 ms at a time.
    const pa_buffer_attr buffer{unset, unset, unset, unset, kPiece * 2};
    int error = 0;
    stream_ = pa_simple_new(nullptr, "speech bench", PA_STREAM_RECORD, "speech.monitor", "listener", &spec, nullptr,
                            &buffer, &error);
    if (!stream_) throw std::runtime_error(std::string("no monitor: ") + pa_strerror(error));
    // Started last, when the stream is open and the members the thread uses are built. A failed
    // opening throws before there is a thread to join.
    thread_ = std::thread([this] { listen(); });
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  ~Listener() {
    // The order matters: the flag ends the loop, the join waits for the read in progress, and only
    // then may the stream that the thread reads from be freed.
    running_ = false;
    thread_.join();
    pa_simple_free(stream_);
  }

  std::optional<Clock::time_point> first_loud_after(Clock::time_point from) {
    const std::lock_guard hold(lock_);
    // Times are added in the order they were heard, so the first match is the earliest. `from`
    // keeps the sounds of previous measurements out.
    const auto found = std::ranges::find_if(loud_, [&](auto t) { return t >= from; });
    return found == loud_.end() ? std::nullopt : std::optional(*found);
  }
  // The end of the last loud piece after `from`, or `from` when none was.
  Clock::time_point quiet_after(Clock::time_point from) {
    const std::lock_guard hold(lock_);
    return loud_.empty() || loud_.back() < from ? from : loud_.back();
  }

 private:
  void listen() {
    std::vector<std::int16_t> piece(kPiece);
    while (running_) {
      int error = 0;
      // Blocks until a whole piece has arrived, so the time taken below marks the end of the
      // piece. A failed read ends the thread, and `wait_for_sound` then gives up after its 10 s.
      if (pa_simple_read(stream_, piece.data(), piece.size() * 2, &error) < 0) return;
      const auto heard = Clock::now();
      // One loud sample out of 160 is enough. The magnitude is taken as an int because that of
      // -32768 does not fit in 16 bits.
      if (std::ranges::any_of(piece, [](std::int16_t s) { return std::abs(static_cast<int>(s)) > kLoud; })) {
        const std::lock_guard hold(lock_);
        loud_.push_back(heard);
      }
    }
  }

  pa_simple* stream_ = nullptr;
  std::atomic<bool> running_{true};
  std::mutex lock_;
  std::vector<Clock::time_point> loud_;
  std::thread thread_;
};

double ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// Polls every 2 ms but returns the time the listener noted, so the polling does not add to the
// figure.
Clock::time_point wait_for_sound(Listener& listener, Clock::time_point from) {
  const auto give_up = Clock::now() + 10s;
  for (;;) {
    if (auto heard = listener.first_loud_after(from)) return *heard;
    if (Clock::now() > give_up) throw std::runtime_error("no sound reached the sink");
    std::this_thread::sleep_for(2ms);
  }
}

// Milliseconds, one entry for each run. `yardstick` leaves `written` empty, since it cannot see
// when the espeak-ng program writes its samples.
struct Figures {
  std::vector<double> written, heard, silent;
};

// Measures one utterance through `speak`, stopped 300 ms after its first sound by raising
// `generation` above the 0 it was started with.
void ours(Listener& listener, Figures& figures) {
  testing::NotedSpeech noted;
  auto first_write = noted.first_write.get_future();
  std::atomic<std::uint64_t> generation{0};
  const auto start = Clock::now();
  // Declared after `noted` and `generation`, so it is destroyed before them. If a wait below
  // throws, the future's destructor blocks until `speak` has returned, and the task does not
  // outlive what it refers to.
  auto outcome = std::async(std::launch::async, [&] {
    return speak({std::string(kPhrase), std::nullopt, 1}, {generation, 0}, noted);
  });
  if (first_write.wait_for(10s) != std::future_status::ready) throw std::runtime_error("nothing was played");
  const auto heard = wait_for_sound(listener, start);
  std::this_thread::sleep_until(heard + 300ms);
  const auto stopped = Clock::now();
  generation.fetch_add(1);
  if (!outcome.get()) throw std::runtime_error("speech_speak failed");
  // Gives the listener time to hear what still sounds after the stop, and leaves quiet before the
  // next measurement.
  std::this_thread::sleep_for(500ms);
  figures.written.push_back(ms(first_write.get() - start));
  figures.heard.push_back(ms(heard - start));
  // With the stop at 1000 ms and the last loud piece ending at 1040 ms this is 40; with no loud
  // piece after the stop it is 0.
  figures.silent.push_back(ms(listener.quiet_after(stopped) - stopped));
}

// Takes the same measurements as `ours` from the espeak-ng program playing by itself, with SIGTERM
// as the stop. The waits of 300 and 500 ms have to stay equal on both sides for the figures to
// compare.
void yardstick(Listener& listener, Figures& figures) {
  const std::vector<std::string> argv = {std::string(kEspeakProgram), "-v", std::string(kDefaultVoice),
                                         std::string(kPhrase)};
  const auto start = Clock::now();
  pid_t child = -1;
  if (spawn_program(argv, nullptr, child) != 0) {
    throw std::runtime_error("could not start espeak-ng");
  }
  const auto heard = wait_for_sound(listener, start);
  std::this_thread::sleep_until(heard + 300ms);
  const auto stopped = Clock::now();
  ::kill(child, SIGTERM);
  // Collecting the child leaves no zombie behind and makes sure that it has ended before the wait
  // for silence begins.
  int status = 0;
  ::waitpid(child, &status, 0);
  std::this_thread::sleep_for(500ms);
  figures.heard.push_back(ms(heard - start));
  figures.silent.push_back(ms(listener.quiet_after(stopped) - stopped));
}

}  // namespace

int main() {
  const int runs = marrowlace::bench::runs_from_env("SPEECH_BENCH_RUNS", 7);
  try {
    auto server = testing::SoundServer::start();
    if (!server) throw std::runtime_error("pulseaudio is not installed");
    // Declared after `server`, so it closes its stream while the server is still running.
    Listener listener;
    Figures mine, theirs;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches and is not counted
      Figures warm;
      // Both sides take turns within each pass, so a change in the machine's load tends to touch
      // both. With 7 runs there are eight passes, and the first goes into `warm`, which is thrown
      // away.
      ours(listener, run < 0 ? warm : mine);
      yardstick(listener, run < 0 ? warm : theirs);
    }
    std::printf("# \"%s\" at rate 1 with gmw/en-US, a private PulseAudio server's null sink\n",
                std::string(kPhrase).c_str());
    report("speech_speak to first sample written", mine.written);
    const double heard = report("speech_speak to first sound", mine.heard);
    const double their_heard = report("espeak-ng program to first sound", theirs.heard);
    const double silent = report("stop to silence", mine.silent);
    const double their_silent = report("espeak-ng killed to silence", theirs.silent);
    // Below 1.00, `speech_speak` was heard sooner than the program.
    std::printf("speech_speak to first sound vs yardstick: %.2f\n", heard / their_heard);
    // The program's figure can be 0 when nothing loud followed its end, so it counts as at least 1
    // ms: 30 ms against 0 prints 30.00 and does not divide by zero.
    std::printf("stop to silence vs yardstick: %.2f\n", silent / std::max(their_silent, 1.0));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/speech: %s\n", failure.what());
    return 1;
  }
  return 0;
}
