#include "speech/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace marrowlace::speech {

namespace {

constexpr std::size_t kKeptErrors = 2048;

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int* out() { return &fd_; }

 private:
  int fd_ = -1;
};

Error<ProgramError> failure(ProgramError code, std::string message) { return {code, std::move(message)}; }

std::string system_text(int error) { return std::strerror(error); }

int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what is there; false at the end of the stream.
bool drain(int fd, std::string& into) {
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

int spawn_program(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t& child) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  return ::posix_spawn(&child, args.front(), actions, nullptr, args.data(), environ);
}

Result<ProgramOutput, ProgramError> run_child_program(const std::vector<std::string>& argv, std::string_view input,
                                                      std::size_t max_output, std::chrono::milliseconds time_limit) {
  if (argv.empty() || argv.front().empty() || argv.front().front() != '/') {
    return failure(ProgramError::start, "the program's path is not absolute");
  }
  // The input goes through a socket so that a child which ends without
  // reading it gives an error here instead of a SIGPIPE to the program.
  std::array<int, 2> in{-1, -1};
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in.data()) != 0) {
    return failure(ProgramError::start, system_text(errno));
  }
  Fd in_parent(in[0]), in_child(in[1]);
  if (::pipe2(out.data(), O_CLOEXEC) != 0) return failure(ProgramError::start, system_text(errno));
  Fd out_parent(out[0]), out_child(out[1]);
  if (::pipe2(err.data(), O_CLOEXEC) != 0) return failure(ProgramError::start, system_text(errno));
  Fd err_parent(err[0]), err_child(err[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_child.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_child.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_child.get(), STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  const int spawned = spawn_program(argv, &actions, child);
  posix_spawn_file_actions_destroy(&actions);
  in_child.reset();
  out_child.reset();
  err_child.reset();
  if (spawned != 0) return failure(ProgramError::start, argv.front() + ": " + system_text(spawned));

  for (const int fd : {in_parent.get(), out_parent.get(), err_parent.get()}) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  if (input.empty()) in_parent.reset();
  ProgramOutput result;
  const auto end_by = std::chrono::steady_clock::now() + time_limit;
  std::string problem;
  while (out_parent.get() >= 0 || err_parent.get() >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_by - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      problem = "it took longer than " + std::to_string(time_limit.count() / 1000) + " s";
      break;
    }
    std::array<pollfd, 3> watched{
        {{in_parent.get(), POLLOUT, 0}, {out_parent.get(), POLLIN, 0}, {err_parent.get(), POLLIN, 0}}};
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      problem = system_text(errno);
      break;
    }
    if (ready <= 0) continue;
    if (watched[0].revents != 0) {
      const ssize_t sent = ::send(in_parent.get(), input.data(), input.size(), MSG_NOSIGNAL);
      if (sent > 0) input.remove_prefix(static_cast<std::size_t>(sent));
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) in_parent.reset();
    }
    if (watched[1].revents != 0 && !drain(out_parent.get(), result.output)) out_parent.reset();
    if (watched[2].revents != 0 && !drain(err_parent.get(), result.errors)) err_parent.reset();
    if (result.errors.size() > kKeptErrors) result.errors.erase(0, result.errors.size() - kKeptErrors);
    if (result.output.size() > max_output) {
      problem = "it wrote more than " + std::to_string(max_output >> 20) + " MiB";
      break;
    }
  }
  if (!problem.empty()) {
    ::kill(child, SIGKILL);
    wait_for(child);
    return failure(ProgramError::run, problem);
  }
  result.exit_status = wait_for(child);
  return result;
}

}  // namespace marrowlace::speech
