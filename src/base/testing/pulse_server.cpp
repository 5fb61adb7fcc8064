/*
 * Starts child programs, reaps them, and builds on that a private sound server living in a fresh
 * temporary folder. Starting the server changes environment variables of the whole process, then
 * polls until a client program reaches it, or throws. The server object owns both the child and
 * the folder. An id of -1 means that there is no child left to end, so killing the server early
 * and destroying the object later do not clash.
 */
#include "base/testing/pulse_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace marrowlace::testing {

namespace {

using namespace std::chrono_literals;

// The strings as the null-ended list of pointers that exec takes.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  // The pointers lead into the strings themselves, so `strings` must outlive the list and stay
  // unchanged while it is in use.
  std::vector<char*> pointers;
  for (auto& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

pid_t spawn_with(std::vector<std::string> argv, const std::filesystem::path& output, char* const* environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto arguments = pointers_to(argv);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv.front().c_str(), &actions, nullptr, arguments.data(), environment);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly, so zero is the only success.
  if (spawned != 0) throw std::runtime_error("could not start " + argv.front());
  return child;
}

// This process's environment with `name` set to `value`.
std::vector<std::string> environment_with(const std::string& name, const std::string& value) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    // An existing entry is left out so that the name occurs once. The "=" in the comparison keeps
    // HOME from also matching HOMEPAGE.
    if (!std::string_view(*entry).starts_with(name + "=")) variables.emplace_back(*entry);
  }
  variables.push_back(name + "=" + value);
  return variables;
}

int reap(pid_t child) {
  int status = 0;
  // A signal handled by this process can interrupt the wait; without another try the child would
  // stay unreaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  return spawn_with(argv, output, environ);
}

int end(pid_t child, int signal) {
  // To kill(), 0 or a negative id means a process group, and -1 nearly all processes, so such ids
  // must not get past this line.
  if (child <= 0) return -1;
  ::kill(child, signal);
  return reap(child);
}

int run(const std::vector<std::string>& argv, const std::filesystem::path& output) { return reap(spawn(argv, output)); }

void wait_until(const std::string& what, const std::function<bool()>& done) {
  // The condition is tried before the deadline is looked at, and a slow try is not cut short, so
  // the wait can run past 20 s.
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) throw std::runtime_error("gave up waiting for " + what);
    std::this_thread::sleep_for(20ms);
  }
}

std::unique_ptr<PulseServer> PulseServer::start(const std::string& name, const std::vector<std::string>& modules) {
  if (::access("/usr/bin/pulseaudio", X_OK) != 0) return nullptr;
  std::string folder = (std::filesystem::temp_directory_path() / ("marrowlace-" + name + ".XXXXXX")).string();
  // mkdtemp replaces the six X's in place; from here on `folder` holds the real name.
  if (!::mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
  // The object owns the folder from here on: if a later step throws, its destructor ends a server
  // already started and removes the folder.
  auto server = std::make_unique<PulseServer>(folder);
  const std::string socket = folder + "/native";
  const std::string log = folder + "/server.log";
  ::setenv("HOME", folder.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  // Without daemonizing, the server stays a direct child whose id can be signalled and reaped; the
  // idle time of -1 keeps it running while no client is connected.
  std::vector<std::string> argv = {"/usr/bin/pulseaudio",
                                   "-n",
                                   "--daemonize=no",
                                   "--exit-idle-time=-1",
                                   "--disallow-exit",
                                   "--use-pid-file=no",
                                   "--log-target=file:" + log,
                                   "-L",
                                   "module-native-protocol-unix auth-anonymous=1 socket=" + socket};
  for (const auto& module : modules) argv.insert(argv.end(), {"-L", module});
  // A server claims the name org.PulseAudio1 on the session bus and ends
  // at once when another holds it, so two private servers under one
  // session bus (tests running side by side) could never both start. This
  // one gets a bus address that leads nowhere, which it only notes.
  auto environment = environment_with("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder + "/no-bus");
  server->server_ = spawn_with(argv, "/dev/null", pointers_to(environment).data());
  wait_until("the sound server", [&] {
    int status = 0;
    // WNOHANG answers 0 while the server runs. Its own id means that it has ended and is now
    // reaped, so the id is cleared before the throw, or the destructor would signal a spent id.
    if (::waitpid(server->server_, &status, WNOHANG) == server->server_) {
      server->server_ = -1;
      throw std::runtime_error("the sound server ended at its start: " + text_of(log));
    }
    // pactl finds the server through PULSE_SERVER, which therefore has to be set before this
    // point.
    return run({"/usr/bin/pactl", "info"}) == 0;
  });
  return server;
}

PulseServer::~PulseServer() {
  // The server is ended and reaped first, so it is no longer writing into the folder while that is
  // removed.
  end(server_, SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void PulseServer::kill() {
  end(server_, SIGKILL);
  // Once reaped, the id may be given to another process, which the destructor would otherwise
  // signal.
  server_ = -1;
}

}  // namespace marrowlace::testing
