/*
 * Starts a child process with its three standard streams connected to this one, and exchanges data
 * with it without blocking on any single stream. Starting makes a socket for the input and pipes
 * for the output and errors, then hands the parent's ends to a ChildProgram. The caller repeats
 * the pump until both output streams have ended and then asks for the exit status;
 * run_child_program does this under limits on time and size. Leaving early is enough to stop the
 * child, because the destructor kills and reaps it.
 */
#include "speech/child_program.h"

#include <fcntl.h>
#include <poll.h>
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

Error<ProgramError> failure(ProgramError code, std::string message) { return {code, std::move(message)}; }

std::string system_text(int error) { return std::strerror(error); }

// The -1 left behind makes a second close do nothing and makes poll skip the entry.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A signal to this process can interrupt the wait, which is then repeated. The result is -1 both
// for a child ended by a signal and for a failed wait.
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
    // Reads until nothing is left, so the descriptor must be non-blocking; otherwise the last read
    // would wait for the child.
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // "Would block" means the stream is open but empty for now. An end of file or any other error
    // counts as the end.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

// The array ends with the null pointer posix_spawn requires and borrows the strings of argv for
// the length of the call. argv must not be empty. The error number is the return value, not errno.
int spawn_program(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t& child) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  return ::posix_spawn(&child, args.front(), actions, nullptr, args.data(), environ);
}

ChildProgram::ChildProgram(pid_t child, int input, int output, int errors, std::optional<std::string> pending)
    : child_(child),
      input_(input),
      output_fd_(output),
      errors_fd_(errors),
      awaiting_input_(!pending),
      pending_(std::move(pending).value_or("")) {
  // With a blocking input, a large send could wait for a child that is itself waiting for its
  // output to be read, and neither would go on.
  for (const int fd : {input_, output_fd_, errors_fd_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  if (!awaiting_input_ && pending_.empty()) close_fd(input_);
}

// Ignored unless the child was started waiting and has had no input yet. An empty input closes the
// stream at once, so the child sees its end.
void ChildProgram::give_input(std::string input) {
  if (!awaiting_input_) return;
  awaiting_input_ = false;
  pending_ = std::move(input);
  if (pending_.empty()) close_fd(input_);
}

ChildProgram::~ChildProgram() {
  close_fd(input_);
  close_fd(output_fd_);
  close_fd(errors_fd_);
  // exit_status sets the number to -1 once the child is reaped, so a process that has since been
  // given the same number is not killed here.
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    wait_for(child_);
  }
}

Result<std::unique_ptr<ChildProgram>, ProgramError> ChildProgram::start(const std::vector<std::string>& argv,
                                                                        std::string input) {
  return start_child(argv, std::move(input));
}

Result<std::unique_ptr<ChildProgram>, ProgramError> ChildProgram::start_waiting(const std::vector<std::string>& argv) {
  return start_child(argv, std::nullopt);
}

Result<std::unique_ptr<ChildProgram>, ProgramError> ChildProgram::start_child(const std::vector<std::string>& argv,
                                                                              std::optional<std::string> input) {
  if (argv.empty() || argv.front().empty() || argv.front().front() != '/') {
    return failure(ProgramError::start, "the program's path is not absolute");
  }
  // The input goes through a socket so that a child which ends without
  // reading it gives an error here instead of a SIGPIPE to the program.
  std::array<int, 2> in{-1, -1};
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  // Works at any stage of the set-up, since descriptors not yet made or already closed are -1.
  auto close_all = [&] {
    for (auto* pair : {&in, &out, &err}) {
      for (int& fd : *pair) close_fd(fd);
    }
  };
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in.data()) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0 ||
      ::pipe2(err.data(), O_CLOEXEC) != 0) {
    // Saved first, because closing the descriptors may change errno.
    const int error = errno;
    close_all();
    return failure(ProgramError::start, system_text(error));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The actions run in the order they were added: the three copies must be made before everything
  // above standard error is closed.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  const int spawned = spawn_program(argv, &actions, child);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copies of the child's ends. While it held the writing end of a
  // pipe, reading would never reach the end of the stream.
  close_fd(in[1]);
  close_fd(out[1]);
  close_fd(err[1]);
  if (spawned != 0) {
    close_all();
    return failure(ProgramError::start, argv.front() + ": " + system_text(spawned));
  }
  return std::unique_ptr<ChildProgram>(new ChildProgram(child, in[0], out[0], err[0], std::move(input)));
}

Result<bool, ProgramError> ChildProgram::pump(std::chrono::milliseconds wait) {
  if (output_fd_ < 0 && errors_fd_ < 0) return false;
  // A child still waiting for its input is not offered any.
  std::array<pollfd, 3> watched{
      {{awaiting_input_ ? -1 : input_, POLLOUT, 0}, {output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}}};
  const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) return failure(ProgramError::run, system_text(errno));
  // A wait that ran out or was interrupted is no failure: the streams are still open, so the
  // caller may pump again.
  if (ready <= 0) return true;
  // Errors and hang-ups count too, not just room to write; the send then brings the error out.
  if (watched[0].revents != 0) {
    const ssize_t sent = ::send(input_, pending_.data(), pending_.size(), MSG_NOSIGNAL);
    if (sent > 0) pending_.erase(0, static_cast<std::size_t>(sent));
    // A partly sent input keeps its rest for the next round. When all is sent, the close tells the
    // child its input has ended; a child that stopped reading merely loses the rest, and its
    // output is still collected.
    if ((sent < 0 && errno != EAGAIN && errno != EINTR) || pending_.empty()) close_fd(input_);
  }
  if (watched[1].revents != 0 && !drain(output_fd_, output_)) close_fd(output_fd_);
  if (watched[2].revents != 0 && !drain(errors_fd_, errors_)) close_fd(errors_fd_);
  // Keeps the tail, where the last message stands: of 3000 bytes the first 952 are dropped.
  if (errors_.size() > kKeptErrors) errors_.erase(0, errors_.size() - kKeptErrors);
  return output_fd_ >= 0 || errors_fd_ >= 0;
}

// Blocks until the child ends. Call it once: with -1, waitpid would wait for any child of this
// process.
int ChildProgram::exit_status() {
  const int status = wait_for(child_);
  child_ = -1;
  return status;
}

Result<ProgramOutput, ProgramError> run_child_program(const std::vector<std::string>& argv, std::string_view input,
                                                      std::size_t max_output, std::chrono::milliseconds time_limit) {
  auto started = ChildProgram::start(argv, std::string(input));
  if (!started) return started.error();
  auto& child = *started.value();
  // One fixed end for the whole run; each pump may wait only for what is left, so a child that
  // keeps writing cannot stretch it.
  const auto end_by = std::chrono::steady_clock::now() + time_limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_by - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return failure(ProgramError::run, "it took longer than " + std::to_string(time_limit.count() / 1000) + " s");
    }
    auto more = child.pump(left);
    if (!more) return more.error();
    // Checked after a pump has taken in all that was there, so the text can exceed the limit for a
    // moment before the run fails. The message counts whole MiB: 8388608 bytes read as 8.
    if (child.output().size() > max_output) {
      return failure(ProgramError::run, "it wrote more than " + std::to_string(max_output >> 20) + " MiB");
    }
    if (!more.value()) break;
  }
  const int status = child.exit_status();
  return ProgramOutput{status, std::move(child.output()), child.errors()};
}

}  // namespace marrowlace::speech
