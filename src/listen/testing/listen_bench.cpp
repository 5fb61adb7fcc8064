// bench/listen: `listen_start` to started (target: under 1.5 s), the end of
// a spoken command to its event (target: under 300 ms), a stop while the
// microphone sends nothing, the memory a session adds, and how the command
// phrases and other sentences are graded. The microphone
// is the pipe source of a private PulseAudio server, fed at the pace of
// speech. Yardstick: the pocketsphinx_continuous program loading the same
// model and grammar and decoding a short quiet file. Runs from
// LISTEN_BENCH_RUNS (default 5).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "base/testing/bench_figures.h"
#include "listen/command_decoder.h"
#include "listen/sphinx_engine.h"
#include "listen/testing/pipe_server.h"

namespace {

using namespace std::chrono_literals;
using namespace marrowlace::listen;
using marrowlace::bench::Clock;
using marrowlace::bench::ms_since;
using marrowlace::bench::report;

const std::vector<ListenCommand> kCommands = {
    {"next", {"next", "next row", "next color"}}, {"back", {"back", "go back"}},
    {"repeat", {"repeat", "again", "say again"}}, {"pause", {"pause", "wait"}},
    {"resume", {"go on", "carry on", "resume"}},  {"stopListening", {"stop listening"}},
};

// Resident memory of this process in kB, or 0 when the line is missing. stol skips the blanks
// after the six characters of "VmRSS:" and stops at the unit, so "VmRSS:   51200 kB" gives 51200.
long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Collects outcomes from the listening thread for the measuring thread, with the mutex guarding
// all fields. next_heard() counts and times Heard outcomes while take() hands over the full list,
// and neither uses up what the other sees.
class Arrivals {
 public:
  OutcomeEmitter emitter() {
    return [this](std::uint64_t, const ListenOutcome& outcome) {
      const std::lock_guard lock(mutex_);
      // Stamped on arrival, so a measuring thread that asks later still gets the time of the
      // event.
      if (std::holds_alternative<Heard>(outcome)) last_heard_ = Clock::now(), ++heard_;
      outcomes_.push_back(outcome);
      changed_.notify_all();
    };
  }
  // The time of the next heard command.
  Clock::time_point next_heard() {
    std::unique_lock lock(mutex_);
    // Waits for a count above the one last taken, so a command heard before the call is not lost.
    // If two came since, both are used up and the later time is returned: with taken_ 3 and heard_
    // 5, taken_ becomes 5.
    const int before = taken_;
    if (!changed_.wait_for(lock, 30s, [&] { return heard_ > before; })) throw std::runtime_error("nothing heard");
    taken_ = heard_;
    return last_heard_;
  }
  // The outcomes since the last call, once there is one (none after 30 s).
  std::vector<ListenOutcome> take() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 30s, [&] { return !outcomes_.empty(); });
    // The exchange leaves an empty list behind, so each outcome is handed out once.
    return std::exchange(outcomes_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Clock::time_point last_heard_;
  int heard_ = 0;
  int taken_ = 0;
  std::vector<ListenOutcome> outcomes_;
};

// One session hears every command phrase, then sentences that are no
// command: how many phrases are heard as their command, and how many
// sentences are graded high (taken for a command without a doubt).
void print_grading(const marrowlace::listen::testing::PipeServer& server) {
  using marrowlace::listen::testing::spoken;
  ListenSessions sessions;
  Arrivals arrivals;
  auto session = sessions.start("en-US", kCommands, sphinx_engine(), arrivals.emitter());
  if (!session) throw std::runtime_error("no session: " + std::string(failure_name(session.error().code)));
  int phrases = 0;
  int heard_right = 0;
  // say() returns only after the quiet that ends each recording has been written, so the outcomes
  // of one phrase are taken before the next one starts.
  for (const auto& command : kCommands) {
    for (const auto& phrase : command.phrases) {
      server.say(spoken(phrase));
      auto outcomes = arrivals.take();
      // The faint noise the pipe begins with may make an utterance without words before the first phrase.
      if (phrases == 0 && outcomes.size() > 1 && std::holds_alternative<Missed>(outcomes.front())) {
        outcomes.erase(outcomes.begin());
      }
      // all_of is true for an empty list, so silence is ruled out first; one Missed or one other
      // command among the outcomes makes the phrase wrong.
      const bool right = !outcomes.empty() && std::ranges::all_of(outcomes, [&](const ListenOutcome& outcome) {
        const auto* heard = std::get_if<Heard>(&outcome);
        return heard && heard->id == command.id;
      });
      ++phrases;
      heard_right += right ? 1 : 0;
    }
  }
  const std::vector<std::string> sentences = {"what time is it",
                                              "the weather is nice today",
                                              "I like knitting with blue yarn",
                                              "please pass the scissors",
                                              "how many stitches are left",
                                              "my cat is sleeping on the couch",
                                              "turn the page",
                                              "count the rows carefully",
                                              "where did I put my hook",
                                              "this pattern looks beautiful"};
  std::string graded_high;
  int high = 0;
  for (const auto& sentence : sentences) {
    server.say(spoken(sentence));
    for (const auto& outcome : arrivals.take()) {
      const auto* heard = std::get_if<Heard>(&outcome);
      if (!heard || heard->confidence != HeardConfidence::high) continue;
      ++high;
      graded_high += (graded_high.empty() ? "" : "; ") + ("\"" + sentence + "\" as \"" + heard->phrase + "\"");
    }
  }
  sessions.stop(session.value().session);
  std::printf("# grading: espeak-ng's command phrases, then other sentences, in one session\n");
  std::printf("command phrases heard as their command: %d of %d\n", heard_right, phrases);
  std::printf("other speech graded high: %d of %zu%s%s\n", high, sentences.size(), graded_high.empty() ? "" : " (",
              graded_high.empty() ? "" : (graded_high + ")").c_str());
}

// Milliseconds the separate program takes from its spawn to its exit, with the same phrases,
// acoustic model and dictionary; its files are written before the clock starts.
double yardstick_load(const std::filesystem::path& folder) {
  const std::string quiet_file = folder.string() + "/quiet.raw";
  const auto quiet_samples = marrowlace::listen::testing::quiet(0.1);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // child opens it. 0.1 s is 1600 samples of two bytes each, 3200 bytes.
  std::ofstream(quiet_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(quiet_samples.data()),
             static_cast<std::streamsize>(quiet_samples.size() * 2));
  const std::string grammar = folder.string() + "/commands.jsgf";
  std::string rule;
  for (const auto& command : kCommands) {
    // Joins the phrases as alternatives of one rule: "next | next row | next color | back" and so
    // on.
    for (const auto& phrase : command.phrases) rule += (rule.empty() ? "" : " | ") + phrase;
  }
  std::ofstream(grammar) << "#JSGF V1.0;\ngrammar commands;\npublic <command> = " << rule << ";\n";
  const SphinxModel model;
  std::vector<std::string> argv = {"/usr/bin/pocketsphinx_continuous",
                                   "-infile",
                                   quiet_file,
                                   "-jsgf",
                                   grammar,
                                   "-hmm",
                                   model.acoustic,
                                   "-dict",
                                   model.dictionary,
                                   "-logfn",
                                   "/dev/null"};
  // argv owns the strings and these pointers only refer to them, so argv must stay unchanged until
  // the spawn.
  std::vector<char*> pointers;
  for (auto& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output goes to /dev/null, which keeps what it recognises out of the
  // figures printed here.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t child = -1;
  if (posix_spawn(&child, argv[0].c_str(), &actions, nullptr, pointers.data(), environ) != 0) {
    throw std::runtime_error("pocketsphinx_continuous is not installed");
  }
  posix_spawn_file_actions_destroy(&actions);
  // Waiting for the exit makes the figure cover both loading and decoding, and leaves no zombie
  // between runs.
  int status = 0;
  ::waitpid(child, &status, 0);
  return ms_since(start);
}

}  // namespace

int main() {
  try {
    const int runs = marrowlace::bench::runs_from_env("LISTEN_BENCH_RUNS", 5);
    auto server = marrowlace::listen::testing::PipeServer::start();
    if (!server) throw std::runtime_error("pulseaudio is not installed");
    // Recorded once, outside the timed part, so all runs hear the same samples.
    const auto phrase = marrowlace::listen::testing::spoken("next row");
    std::vector<double> started, to_event, stopped, memory, yardstick;
    ListenSessions sessions;
    Arrivals arrivals;
    // Taken once, before the first session, so memory the process keeps from earlier runs counts
    // in later ones too.
    const long before_kb = resident_kb();
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches and is not counted
      const auto start = Clock::now();
      auto session = sessions.start("en-US", kCommands, sphinx_engine(), arrivals.emitter());
      if (!session) throw std::runtime_error("no session: " + std::string(failure_name(session.error().code)));
      const double start_ms = ms_since(start);
      const long session_kb = resident_kb() - before_kb;
      // Speed 1 keeps real time, which the delay below needs. The time returned is that of the
      // last loud piece, not of the recording's end, so the delay includes whatever quiet the
      // recogniser waits for before it settles on a command.
      const auto speech_end = server->say(phrase, 1);
      const double event_ms = std::chrono::duration<double, std::milli>(arrivals.next_heard() - speech_end).count();
      // Nothing is written to the pipe after say() returns, so the source is idle while the stop
      // is timed.
      const auto stop = Clock::now();
      sessions.stop(session.value().session);
      const double stop_ms = ms_since(stop);
      const double yardstick_ms = yardstick_load(server->folder());
      // The warm-up goes through each step, yardstick included, before its figures are dropped
      // here; with 5 runs the body runs six times and keeps five.
      if (run < 0) continue;
      started.push_back(start_ms);
      to_event.push_back(event_ms);
      stopped.push_back(stop_ms);
      memory.push_back(static_cast<double>(session_kb) / 1024);
      yardstick.push_back(yardstick_ms);
    }
    std::printf("# \"next row\" by espeak-ng through a PulseAudio pipe source at the pace of speech\n");
    const double ours = report("listen_start to started", started, "ms");
    report("speech end to heard event", to_event, "ms");
    report("stop while the microphone is idle", stopped, "ms");
    report("memory while a session listens, above none", memory, "MB");
    const double theirs = report("pocketsphinx_continuous load and decode (yardstick)", yardstick, "ms");
    // Below 1, a session starts faster than the yardstick runs: 300 ms against 600 ms prints 0.50.
    std::printf("listen_start to started vs yardstick: %.2f\n", ours / theirs);
    // Comes last and with a session of its own, so it adds nothing to the timings above.
    print_grading(*server);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/listen: %s\n", failure.what());
    return 1;
  }
}
