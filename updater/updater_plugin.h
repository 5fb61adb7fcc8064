#pragma once
// The updater as a shell plugin. Its initialisation refuses settings the
// updater could not work with, which stops the application from being built.

#include <memory>
#include <optional>

#include "shell/plugin.h"
#include "updater/updater_settings.h"

namespace marrowlace::updater {

class UpdaterPlugin final : public shell::Plugin {
 public:
  std::string_view name() const override { return "updater"; }
  shell::ShellResult initialize(shell::App& app, const nlohmann::ordered_json& settings) override;
  const UpdaterSettings& settings() const { return *settings_; }

 private:
  std::optional<UpdaterSettings> settings_;
};

class UpdaterBuilder {
 public:
  std::unique_ptr<UpdaterPlugin> build() const { return std::make_unique<UpdaterPlugin>(); }
};

// The updater plugin's builder with its default settings.
UpdaterBuilder new_updater_builder();

}  // namespace marrowlace::updater
