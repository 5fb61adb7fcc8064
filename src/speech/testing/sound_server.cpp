#include "speech/testing/sound_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

pid_t spawn(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = spawn_program(argv, &actions, child);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("could not start " + argv.front());
  return child;
}

void end(pid_t child, int signal) {
  if (child <= 0) return;
  ::kill(child, signal);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

ProgramOutput run(const std::vector<std::string>& argv) {
  auto ran = run_child_program(argv, {}, std::size_t{16} << 20, 60s);
  if (!ran) throw std::runtime_error(argv.front() + ": " + ran.error().message);
  return std::move(ran).value();
}

// Waits for a condition that another process brings about.
void wait_until(const std::string& what, const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) throw std::runtime_error("gave up waiting for " + what);
    std::this_thread::sleep_for(20ms);
  }
}

const std::vector<std::string> kRawFormat = {"-t", "raw", "-r", "16000", "-e", "signed", "-b", "16", "-c", "1"};

}  // namespace

Recording::~Recording() { end(recorder_, SIGKILL); }

const std::filesystem::path& Recording::stop() {
  end(recorder_, SIGINT);
  recorder_ = -1;
  return file_;
}

std::unique_ptr<SoundServer> SoundServer::start() {
  if (::access("/usr/bin/pulseaudio", X_OK) != 0) return nullptr;
  std::string folder = (std::filesystem::temp_directory_path() / "marrowlace-sound.XXXXXX").string();
  if (!::mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
  auto server = std::make_unique<SoundServer>(folder);
  ::setenv("HOME", folder.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("PULSE_SERVER", ("unix:" + folder + "/native").c_str(), 1);
  server->server_ =
      spawn({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--use-pid-file=no", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + folder + "/native",
             "-L", "module-null-sink sink_name=speech rate=16000 channels=1", "-L", "module-always-sink"});
  wait_until("the sound server", [] { return run({"/usr/bin/pactl", "info"}).exit_status == 0; });
  // The null sink, left alone, sleeps for up to 2 s between the blocks it
  // consumes and notices a new stream only when it wakes; a device keeps
  // time steadily. A stream of silence with a short latency makes the sink
  // do the same.
  server->keep_time_ = spawn({"/usr/bin/pacat", "-d", "speech", "--raw", "--format=s16le", "--rate=16000",
                              "--channels=1", "--latency-msec=10", "/dev/zero"});
  wait_until("the sink's short blocks", [] {
    const auto sinks = run({"/usr/bin/pactl", "list", "sinks"}).output;
    std::smatch latency;
    return std::regex_search(sinks, latency, std::regex(R"(Latency: ([0-9]+) usec)")) && std::stol(latency[1]) < 50'000;
  });
  return server;
}

SoundServer::~SoundServer() {
  end(keep_time_, SIGTERM);
  end(server_, SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::unique_ptr<Recording> SoundServer::record(const std::string& name) {
  const auto file = folder_ / (name + ".raw");
  const pid_t recorder = spawn({"/usr/bin/parec", "-d", "speech.monitor", "--rate=16000", "--channels=1",
                                "--format=s16le", "--raw", "--latency-msec=20", file.string()});
  auto recording = std::make_unique<Recording>(recorder, file);
  wait_until("the recorder", [] { return !run({"/usr/bin/pactl", "list", "short", "source-outputs"}).output.empty(); });
  return recording;
}

double audible_seconds(const std::filesystem::path& recording) {
  std::vector<std::string> argv = {"/usr/bin/sox"};
  argv.insert(argv.end(), kRawFormat.begin(), kRawFormat.end());
  argv.insert(argv.end(), {recording.string(), "-n", "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01",
                           "1%", "reverse", "stat"});
  const auto said = run(argv).errors;
  std::smatch length;
  if (!std::regex_search(said, length, std::regex(R"(Length \(seconds\):\s+([0-9.]+))"))) {
    throw std::runtime_error("sox said: " + said);
  }
  return std::stod(length[1]);
}

std::string recognised(const std::filesystem::path& recording, const std::string& phrases) {
  const auto grammar = recording.parent_path() / "phrases.jsgf";
  std::ofstream(grammar) << "#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = " << phrases << ";\n";
  const std::string model = "/usr/share/pocketsphinx/model/en-us/";
  auto heard = run({"/usr/bin/pocketsphinx_continuous", "-infile", recording.string(), "-jsgf", grammar.string(),
                    "-hmm", model + "en-us", "-dict", model + "cmudict-en-us.dict", "-logfn", "/dev/null"})
                   .output;
  while (!heard.empty() && std::isspace(static_cast<unsigned char>(heard.back())) != 0) heard.pop_back();
  return heard;
}

}  // namespace marrowlace::speech::testing
