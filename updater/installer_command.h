#pragma once
// What the installation starts: the installer's program and its parameters
// for the configured install mode, and the quoting of the program's own
// arguments so the installer can start it again with them afterwards.

#include <optional>
#include <string>
#include <vector>

#include "updater/updater_settings.h"

namespace marrowlace::updater {

enum class InstallerKind { nsis, msi };

// What one installation reads from the configuration and the running program.
struct InstallSettings {
  std::string app_name;  // for file names
  InstallMode mode = InstallMode::passive;
  std::vector<std::string> installer_args;  // passed on unchanged
  std::vector<std::string> current_args;    // the program's own command line, its path first
  bool relaunch = true;                     // start the program again after installing
};

struct InstallerCommand {
  std::string program;
  std::vector<std::string> parameters;
  // The parameters joined with single spaces: the one text the system's
  // shell receives.
  std::string parameter_text() const;
};

// One current argument after "/ARGS": the Windows command-line rule with "/"
// forcing quotes too, so the installer never takes an argument for one of
// its own options. Bytes pass through as they are.
std::string quote_nsis_argument(const std::string& argument);

// One current argument inside LAUNCHAPPARGS: msiexec's doubled quotes.
// Text that is not valid UTF-8 is repaired with U+FFFD first.
std::string quote_msi_argument(const std::string& argument);

InstallerCommand nsis_command(const std::string& installer, const InstallSettings& settings);
// `system_root`: the SYSTEMROOT variable, when set and valid text.
InstallerCommand msi_command(const std::string& package, const InstallSettings& settings,
                             const std::optional<std::string>& system_root);

}  // namespace marrowlace::updater
