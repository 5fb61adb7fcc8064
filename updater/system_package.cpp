/*
 * Picks a package installer, runs it as a child process and turns its exit status and output into
 * a result. install_system_package takes the installer, the runner and the lock check from its
 * caller; run_program and package_system_locked have the signatures to serve as the last two. It
 * asks for the lock, runs the command with the package's path as last argument, then tries the
 * explanations of a failure in order: refused authentication, a held lock, any other failure.
 */
#include "updater/system_package.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "updater/installation.h"

namespace marrowlace::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeptOutput = std::size_t{64} * 1024;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The last line of the installer's output that says something, for the
// failure's text.
std::string last_line(const std::string& output) {
  std::istringstream lines(output);
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  }
  return last;
}

// The answer is whether `reason` got filled, so the caller must pass it in empty. With pkexec only
// the status counts: 126 and 127 are refusals and 100 is not. With PackageKit a non-zero status
// needs the words in the output too.
bool refused(const PackageInstaller& installer, const ProgramRun& run, std::string& reason) {
  if (installer.answers == InstallerAnswers::pkexec) {
    if (run.status == 126) reason = "the authentication was dismissed";
    if (run.status == 127) reason = "the authentication was refused";
  } else if (run.status != 0) {
    const std::string said = lower(run.output);
    if (said.find("not authorized") != std::string::npos || said.find("not-authorized") != std::string::npos) {
      reason = "the authentication was refused";
    }
  }
  return !reason.empty();
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv) {
  ProgramRun run;
  if (argv.empty() || argv.front().empty() || argv.front().front() != '/') return run;
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2 below
  // lack the flag, so only its stdout and stderr stay connected.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // posix_spawn wants non-const pointers but does not write to the strings. They point into
  // `argv`, which outlives the call.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, args.front(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    // posix_spawn returns the error number instead of setting errno. The status stays -1 and the
    // error's text takes the place of the output.
    run.output = std::strerror(spawned);
    return run;
  }
  char buffer[4096];
  // Reads until every write end is closed; the parent closed its own above, or read would never
  // report the end. Draining comes before waitpid because a child blocked on a full pipe would
  // never exit.
  for (;;) {
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(got));
    // Trimming only past 128 KiB, back to 64 KiB, avoids moving the whole buffer on every read;
    // the trim after the loop sets the final bound.
    if (run.output.size() > 2 * kKeptOutput) run.output.erase(0, run.output.size() - kKeptOutput);
  }
  ::close(pipe_fds[0]);
  if (run.output.size() > kKeptOutput) run.output.erase(0, run.output.size() - kKeptOutput);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  // A child ended by a signal has no exit status, so -1 remains.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

PackageInstaller find_package_installer(const std::function<bool(const fs::path&)>& exists) {
  if (exists("/usr/bin/pkcon") && exists("/run/dbus/system_bus_socket") &&
      exists("/usr/share/dbus-1/system-services/org.freedesktop.PackageKit.service")) {
    return {{"/usr/bin/pkcon", "--noninteractive", "install-local"}, InstallerAnswers::packagekit};
  }
  if (exists("/usr/bin/pkexec") && exists("/usr/bin/apt-get")) {
    // The child's stdin is /dev/null, so nobody could answer a prompt: --yes answers it, and
    // --no-remove makes apt-get fail rather than remove other packages.
    return {{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", "--no-remove"}, InstallerAnswers::pkexec};
  }
  return {};
}

std::vector<fs::path> package_lock_files() { return {"/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"}; }

bool lock_held(const std::vector<fs::path>& files, std::string_view proc_locks) {
  // Each line: "1: POSIX  ADVISORY  WRITE 1234 08:01:131 0 EOF", the device
  // as hexadecimal major:minor and the inode in decimal.
  std::vector<std::string> wanted;
  for (const auto& file : files) {
    struct stat info {};
    // A file that cannot be examined is skipped; if none is left, no word can match and the answer
    // is false.
    if (::stat(file.c_str(), &info) != 0) continue;
    std::ostringstream id;
    // setw holds for one output only and is repeated, while hex lasts until dec resets it for the
    // inode. Device 8:1 with inode 131 gives "08:01:131".
    id << std::hex << std::setfill('0') << std::setw(2) << major(info.st_dev) << ':' << std::setw(2)
       << minor(info.st_dev) << ':' << std::dec << info.st_ino;
    wanted.push_back(id.str());
  }
  std::istringstream lines{std::string(proc_locks)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (std::find(wanted.begin(), wanted.end(), word) != wanted.end()) return true;
    }
  }
  return false;
}

bool package_system_locked() {
  std::ifstream in("/proc/locks");
  // If /proc/locks cannot be opened the text is empty, which counts as not locked.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return lock_held(package_lock_files(), text);
}

UpdaterFailure not_installed(const std::string& reason, const fs::path& package) {
  const auto at = io_at_path(std::string(kDownloadedNotInstalled) + ": " + reason + "; the verified package", package);
  return updater_error(UpdaterError::NotInstalled, at.message);
}

UpdaterResult<Done> install_system_package(const fs::path& package, const SystemPackageInstall& how) {
  if (how.installer.command.empty()) return not_installed("this system has no package installer", package);
  if (how.locked && how.locked()) return updater_error(UpdaterError::InstallerBusy, kInstallerBusy);
  std::vector<std::string> argv = how.installer.command;
  argv.push_back(package.string());
  const ProgramRun run = how.run(argv);
  if (run.status == 0) return Done{};
  if (std::string reason; refused(how.installer, run, reason)) return not_installed(reason, package);
  // Another installation may have taken the lock after the first check, so a failed run asks again
  // before it is reported as the installer's own failure.
  if (how.locked && how.locked()) return updater_error(UpdaterError::InstallerBusy, kInstallerBusy);
  const std::string said = last_line(run.output);
  return updater_error(UpdaterError::InstallFailed,
                       "the package installer failed" +
                           (run.status < 0 ? std::string() : " with status " + std::to_string(run.status)) +
                           (said.empty() ? std::string() : ": " + said));
}

}  // namespace marrowlace::updater
