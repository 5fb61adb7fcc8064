#pragma once
// Turning a verified package into an installed or started update. The
// package is recognised by its first bytes (a ZIP archive holding the
// installer, an NSIS executable, an MSI package or a Debian package) and
// put into a new folder of its own. A Windows installer: the before-exit
// hook runs, the launcher starts the installer and the process ends. A
// Debian package: the system's package installation installs it and is
// waited for; only once it answered success does the hook run and the
// launcher start the installed program, so a refused or failed
// installation leaves the running program as it was. Only bytes whose
// signature verified reach this code.
//
// The update folders live in a per-user folder, never the shared temporary
// folder: each is made by mkdtemp (mode 0700) and every file in it is
// created exclusively without following links, so no other user can place
// or swap the file that gets started.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "updater/installer_command.h"
#include "updater/updater_error.h"

namespace marrowlace::updater {

enum class PackageKind { zip, nsis, msi, deb };

// What the first bytes say the package is; none for anything else. A
// Debian package is an ar archive ("!<arch>") whose first member is
// "debian-binary".
std::optional<PackageKind> recognise_package(std::span<const std::uint8_t> bytes);

// The per-user folder the update folders go into: $XDG_RUNTIME_DIR, else
// the user's cache folder ($XDG_CACHE_HOME or ~/.cache), then
// "marrowlace-updates".
std::filesystem::path user_update_root();

// "<app>-<version>-updater-XXXXXX" in `root` (made 0700 when missing).
UpdaterResult<std::filesystem::path> make_update_folder(const std::filesystem::path& root, const std::string& app_name,
                                                        const std::string& version);

// Extracts a ZIP archive into `folder`. Entries with an absolute name, a
// drive letter, a backslash, a ".." step or a symbolic link fail the whole
// extraction with `Archive`.
UpdaterResult<Done> extract_archive(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder);

struct PlacedInstaller {
  InstallerKind kind = InstallerKind::nsis;
  std::filesystem::path path;
  bool written = false;  // written from the package itself (removed again when the start fails)
};

// Puts the installer into `folder`: extracted from an archive (the first
// top-level ".exe" or ".msi" entry as the folder lists them) or written as
// "<app>-<version>-installer.exe|.msi".
UpdaterResult<PlacedInstaller> place_installer(std::span<const std::uint8_t> bytes, PackageKind kind,
                                               const std::filesystem::path& folder, const std::string& app_name,
                                               const std::string& version);

// Starts an installer. Answers only when the start failed or, in tests,
// when the launcher was told not to end the process.
using Launcher =
    std::function<UpdaterResult<Done>(const InstallerCommand& command, const std::filesystem::path& folder)>;

// Installs the Debian package at the path through the system's package
// installation and waits for it (see system_package.h).
using SystemInstaller = std::function<UpdaterResult<Done>(const std::filesystem::path& package)>;

struct Installation {
  std::filesystem::path root;              // where update folders are made
  std::function<void()> before_exit;       // the shell's clean-up; may be empty
  Launcher launch;                         // starts the installer, or the installed program
  std::optional<std::string> system_root;  // SYSTEMROOT, for msiexec's path
  bool windows_installers = true;          // NSIS and MSI packages can run here
  SystemInstaller install_system_package;  // empty: Debian packages cannot be installed here
  std::string installed_program;           // what a Debian package installs as the program's command
};

// The whole installation: on success the launcher has started the installer
// or the installed program (and, in the program, the process has ended); on
// failure nothing was started and the error says why. A package kind this
// system cannot install fails as an unknown one.
UpdaterResult<Done> install_package(std::span<const std::uint8_t> bytes, const std::string& version,
                                    const InstallSettings& settings, const Installation& installation);

// Creates `path` exclusively, without following a link, mode 0600, and
// writes `bytes`. `Io` naming the path on any failure.
UpdaterResult<Done> write_new_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The Io text: the system's text, " at path " and the path in double
// quotes with each backslash doubled.
UpdaterFailure io_at_path(const std::string& what, const std::filesystem::path& path);

}  // namespace marrowlace::updater
