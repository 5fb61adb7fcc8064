#pragma once
// For tests and benches only: child programs run with fixed argument lists,
// and a private PulseAudio server that a test starts, feeds and kills.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marrowlace::testing {

// Starts `argv[0]` (an absolute path) with standard input from /dev/null,
// standard output into `output` and standard error discarded. Throws when
// it cannot start.
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& output = "/dev/null");
// Sends `signal` to a child and reaps it: its exit status, -1 when a signal
// ended it or there was no child (0 or less).
int end(pid_t child, int signal);
// Runs a program to its end: its exit status.
int run(const std::vector<std::string>& argv, const std::filesystem::path& output = "/dev/null");
// Waits up to 20 s for a condition that another process brings about;
// throws naming `what` after that.
void wait_until(const std::string& what, const std::function<bool()>& done);

class PulseServer {
 public:
  // A server in a new temporary folder named after `name`, with the modules
  // (each a module name and its arguments) besides its socket. Null when
  // the pulseaudio program is not installed; throws when the server does
  // not start, with what it logged. Points this process's PulseAudio
  // clients at it.
  static std::unique_ptr<PulseServer> start(const std::string& name, const std::vector<std::string>& modules);
  explicit PulseServer(std::filesystem::path folder) : folder_(std::move(folder)) {}
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;
  ~PulseServer();

  const std::filesystem::path& folder() const { return folder_; }
  // Ends the server at once, as a crash would.
  void kill();

 private:
  std::filesystem::path folder_;
  pid_t server_ = -1;
};

}  // namespace marrowlace::testing
