/*
 * Starts a program through posix_spawn with the caller's environment and reports failure as an
 * error naming the path.
 */
#include "updater/launcher_linux.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace marrowlace::updater {

UpdaterResult<Done> start_program(const InstallerCommand& command) {
  if (command.program.empty() || command.program.front() != '/') {
    return io_at_path("not an absolute program path", command.program);
  }
  // These pointers borrow the strings inside `command`, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv{const_cast<char*>(command.program.c_str())};
  for (const auto& parameter : command.parameters) argv.push_back(const_cast<char*>(parameter.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, argv.front(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) return io_at_path(std::strerror(spawned), command.program);
  return Done{};
}

}  // namespace marrowlace::updater
