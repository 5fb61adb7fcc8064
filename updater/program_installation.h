#pragma once
// The installation as the running program does it: the program's own
// command line and name, the system's package installation for Debian
// packages, the shell's clean-up as the before-exit hook, and the launcher
// that starts the installed program and ends the process.
//
// The interface writes the reopen list and the failure file before it asks
// for the installation, because after the hook the page is gone and can
// save nothing. So a started installer voids the failure file (the process
// then ends with 0), and a start that fails relaunches the program, which
// reopens the charts and shows the failure; it never goes on with a shell
// that has already been cleaned up.

#include "shell/app.h"
#include "updater/installation.h"
#include "updater/updater_plugin.h"

namespace marrowlace::updater {

inline constexpr const char* kInstallFailureFile = "update-install-failure.json";

InstallSettings program_install_settings(const shell::App& app, const UpdaterSettings& settings);
// `overrides.package_installer`, when given, replaces the system's package
// installation (tests-only programs).
Installation program_installation(shell::App& app, const UpdaterOverrides& overrides);

}  // namespace marrowlace::updater
