#pragma once
// Installing a Debian package through the system's package installation,
// with the user's authentication: PackageKit's local install where
// PackageKit runs, else pkexec with apt-get. Programs are started from a
// fixed argument list (absolute program path, no shell, no PATH search) and
// waited for. What they answer is sorted into the outcomes the interface
// tells apart: installed; not installed because authentication was refused
// or no installer exists (the verified package stays where it is); another
// installation holds the package system's lock; any other failure.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/updater_error.h"

namespace marrowlace::updater {

// How a program ended: its exit status, or -1 when it could not start or
// did not exit normally, and what it wrote to both output streams (the
// last 64 KiB).
struct ProgramRun {
  int status = -1;
  std::string output;
};
using ProgramRunner = std::function<ProgramRun(const std::vector<std::string>& argv)>;

// Starts `argv` (its first element an absolute path), waits for it and
// collects its output.
ProgramRun run_program(const std::vector<std::string>& argv);

enum class InstallerAnswers {
  pkexec,      // 126: the authentication was dismissed, 127: not authorized
  packagekit,  // pkcon: "not authorized" in its output
};

// The argument list before the package's path; empty when the system has
// no installer.
struct PackageInstaller {
  std::vector<std::string> command;
  InstallerAnswers answers = InstallerAnswers::pkexec;
};

// PackageKit where it runs (pkcon, the system bus and PackageKit's bus
// service are there), else pkexec with apt-get, else none. `exists` tells
// whether a file is there.
PackageInstaller find_package_installer(const std::function<bool(const std::filesystem::path&)>& exists);

// The package system's lock files.
std::vector<std::filesystem::path> package_lock_files();

// Whether a lock of /proc/locks (its text in `proc_locks`) is on one of
// `files` (matched by device and inode).
bool lock_held(const std::vector<std::filesystem::path>& files, std::string_view proc_locks);

// /proc/locks checked against the package system's lock files.
bool package_system_locked();

// The failure that keeps the verified package for the user: "downloaded,
// not installed", the reason, and the package's path.
UpdaterFailure not_installed(const std::string& reason, const std::filesystem::path& package);

struct SystemPackageInstall {
  PackageInstaller installer;
  ProgramRunner run;
  std::function<bool()> locked;  // another installation holds the lock
};

// Installs the package at `package` and waits: Done once the installer
// answered success, else the outcome's failure.
UpdaterResult<Done> install_system_package(const std::filesystem::path& package, const SystemPackageInstall& how);

}  // namespace marrowlace::updater
