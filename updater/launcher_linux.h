#pragma once
// Starting an installer on Linux. The packages are Windows installers,
// which this system cannot run; the launcher therefore records the exact
// command it would start (program, parameters and the one parameter text)
// as `launch-command.json` in the update folder, created exclusively
// without following links, and leaves it to the caller to end the process.

#include <filesystem>

#include "updater/installation.h"

namespace marrowlace::updater {

inline constexpr const char* kLaunchRecord = "launch-command.json";

UpdaterResult<Done> record_launch(const InstallerCommand& command, const std::filesystem::path& folder);

}  // namespace marrowlace::updater
