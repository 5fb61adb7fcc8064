#pragma once
// The updater as a shell plugin: the command group `updater`. Its
// initialisation refuses settings the updater could not work with, which
// stops the application from being built; afterwards it answers `check`
// and `download` through the command channel. What a check offers and what
// a download verified stay in the plugin's resource table, known to the
// interface by their ids. `install` turns a verified package into a
// started installer and ends the program.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "core/command.h"
#include "shell/plugin.h"
#include "updater/installation.h"
#include "updater/update_check.h"
#include "updater/update_download.h"
#include "updater/updater_settings.h"

namespace marrowlace::updater {

// Replacements of the built-in endpoint, key and trusted authority. Each
// program defines `program_updater_overrides`: the product's answers none,
// so nothing at run time can point it elsewhere or weaken its TLS trust;
// only the tests-only program takes them from its test harness.
struct UpdaterOverrides {
  std::optional<std::string> endpoint;
  std::optional<std::string> pubkey;
  TlsTrust trust;
  // The argument list before a Debian package's path, run directly in
  // place of the system's package installation and read as pkexec's answers.
  std::optional<std::vector<std::string>> package_installer;
};
UpdaterOverrides program_updater_overrides();

// A verified package, kept until the interface closes it or the program ends.
struct DownloadedBytes {
  std::shared_ptr<const PackageFile> package;
  std::span<const std::uint8_t> bytes() const { return package->bytes(); }
};

class UpdaterPlugin final : public shell::Plugin {
 public:
  explicit UpdaterPlugin(UpdaterOverrides overrides = {}) : overrides_(std::move(overrides)) {}
  std::string_view name() const override { return "updater"; }
  shell::ShellResult initialize(shell::App& app, const nlohmann::ordered_json& settings) override;
  const UpdaterSettings& settings() const { return *settings_; }

  // Reads the settings (with the overrides applied) and the running version
  // that checks compare against; `initialize` does this with the shell's.
  Result<Done, SettingsError> configure(const nlohmann::ordered_json& settings, SemVer running);

  // The operations, callable without a window (the events go to `emit`).
  core::Reply check(const core::CommandRequest& request);
  core::Reply download(const core::CommandRequest& request, const DownloadEvents& emit);
  // `updateRid`, `bytesRid`, optional `restartAfterInstall`. A failed
  // installation keeps the package, so it may be tried again.
  core::Reply install(const core::CommandRequest& request, const InstallSettings& base,
                      const Installation& installation);

 private:
  std::uint32_t add_resource(std::variant<Update, DownloadedBytes> resource);
  template <typename T>
  std::optional<T> find_resource(std::uint32_t rid);

  UpdaterOverrides overrides_;
  std::optional<UpdaterSettings> settings_;
  SemVer running_;
  std::mutex resources_lock_;
  std::map<std::uint32_t, std::variant<Update, DownloadedBytes>> resources_;
  std::uint32_t next_id_ = 1;
};

class UpdaterBuilder {
 public:
  // NOLINTNEXTLINE(readability-convert-member-functions-to-static): the shell's builder interface
  std::unique_ptr<UpdaterPlugin> build() const { return std::make_unique<UpdaterPlugin>(program_updater_overrides()); }
};

// The updater plugin's builder with its default settings.
UpdaterBuilder new_updater_builder();

}  // namespace marrowlace::updater
