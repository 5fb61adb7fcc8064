#pragma once
// Starting a program on Linux for the installation: the installed program
// after its package installed. The program is started from a fixed
// argument list (no shell, no PATH search) in a session of its own, so it
// outlives the process that starts it, which ends right after.

#include <filesystem>

#include "updater/installation.h"

namespace marrowlace::updater {

// Starts `command.program` (an absolute path) with `command.parameters`;
// `Io` naming the program when it cannot be started.
UpdaterResult<Done> start_program(const InstallerCommand& command);

}  // namespace marrowlace::updater
