/*
 * Drives the command-line tools around a private PulseAudio server: pacat keeps the null sink
 * awake, parec records its monitor to a raw file, and sox and PocketSphinx then examine that file.
 * `start` and `record` return only once the server shows that the sink or the recorder is ready.
 * Call `stop` before examining a recording, so that the recorder has been told to finish.
 */
#include "speech/testing/sound_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "speech/child_program.h"

namespace marrowlace::speech::testing {

namespace {

using namespace std::chrono_literals;
using marrowlace::testing::end;
using marrowlace::testing::spawn;
using marrowlace::testing::wait_until;

// Throws when the program could not be run, so the callers deal only with what it printed.
ProgramOutput run(const std::vector<std::string>& argv) {
  auto ran = run_child_program(argv, {}, std::size_t{16} << 20, 60s);
  if (!ran) throw std::runtime_error(argv.front() + ": " + ran.error().message);
  return std::move(ran).value();
}

// A raw file has no header, so sox has to be told the format, and told before the file name it
// applies to. It must match the options given to parec in `record`.
const std::vector<std::string> kRawFormat = {"-t", "raw", "-r", "16000", "-e", "signed", "-b", "16", "-c", "1"};

}  // namespace

Recording::~Recording() { end(recorder_, SIGKILL); }

const std::filesystem::path& Recording::stop() {
  // An interrupt lets parec close down by itself, where the destructor's SIGKILL cuts it off.
  end(recorder_, SIGINT);
  // Drops the old process id, which the system may since have given to another process, before the
  // destructor runs.
  recorder_ = -1;
  return file_;
}

std::unique_ptr<SoundServer> SoundServer::start() {
  auto server = marrowlace::testing::PulseServer::start(
      "sound", {"module-null-sink sink_name=speech rate=16000 channels=1", "module-always-sink"});
  if (!server) return nullptr;
  auto made = std::make_unique<SoundServer>(std::move(server));
  // The null sink, left alone, sleeps for up to 2 s between the blocks it
  // consumes and notices a new stream only when it wakes; a device keeps
  // time steadily. A stream of silence with a short latency makes the sink
  // do the same.
  made->keep_time_ = spawn({"/usr/bin/pacat", "-d", "speech", "--raw", "--format=s16le", "--rate=16000", "--channels=1",
                            "--latency-msec=10", "/dev/zero"});
  // Holds the caller back until pactl reports a latency below 50 ms: "Latency: 10000 usec" passes,
  // "Latency: 1900000 usec" is asked again.
  wait_until("the sink's short blocks", [] {
    const auto sinks = run({"/usr/bin/pactl", "list", "sinks"}).output;
    std::smatch latency;
    return std::regex_search(sinks, latency, std::regex(R"(Latency: ([0-9]+) usec)")) && std::stol(latency[1]) < 50'000;
  });
  return made;
}

// The body runs before `server_` is destroyed, so the silence stream is ended ahead of the server
// it plays to.
SoundServer::~SoundServer() { end(keep_time_, SIGTERM); }

std::unique_ptr<Recording> SoundServer::record(const std::string& name) const {
  const auto file = folder() / (name + ".raw");
  const pid_t recorder = spawn({"/usr/bin/parec", "-d", "speech.monitor", "--rate=16000", "--channels=1",
                                "--format=s16le", "--raw", "--latency-msec=20", file.string()});
  auto recording = std::make_unique<Recording>(recorder, file);
  // A recording stream listed by the server means parec is connected; speaking earlier could lose
  // the start of the phrase.
  wait_until("the recorder", [] { return !run({"/usr/bin/pactl", "list", "short", "source-outputs"}).output.empty(); });
  return recording;
}

double audible_seconds(const std::filesystem::path& recording) {
  std::vector<std::string> argv = {"/usr/bin/sox"};
  argv.insert(argv.end(), kRawFormat.begin(), kRawFormat.end());
  // `silence` trims only the beginning, so the sound is reversed, trimmed again and turned back.
  // Half a second of quiet, 2.4 s of speech and a second of quiet measure 2.4 s; pauses inside the
  // speech still count.
  argv.insert(argv.end(), {recording.string(), "-n", "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01",
                           "1%", "reverse", "stat"});
  // sox's `stat` prints its figures on the error stream.
  const auto said = run(argv).errors;
  std::smatch length;
  if (!std::regex_search(said, length, std::regex(R"(Length \(seconds\):\s+([0-9.]+))"))) {
    throw std::runtime_error("sox said: " + said);
  }
  return std::stod(length[1]);
}

std::string recognised(const std::filesystem::path& recording, const std::string& phrases) {
  const auto grammar = recording.parent_path() / "phrases.jsgf";
  // The temporary stream closes the file at the end of this statement, so the grammar is complete
  // before PocketSphinx opens it. Each call overwrites the last grammar in that folder.
  std::ofstream(grammar) << "#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = " << phrases << ";\n";
  const std::string model = "/usr/share/pocketsphinx/model/en-us/";
  auto heard = run({"/usr/bin/pocketsphinx_continuous", "-infile", recording.string(), "-jsgf", grammar.string(),
                    "-hmm", model + "en-us", "-dict", model + "cmudict-en-us.dict", "-logfn", "/dev/null"})
                   .output;
  while (!heard.empty() && std::isspace(static_cast<unsigned char>(heard.back())) != 0) heard.pop_back();
  return heard;
}

}  // namespace marrowlace::speech::testing
