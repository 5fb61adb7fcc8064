#include "updater/updater_plugin.h"

namespace marrowlace::updater {

shell::ShellResult UpdaterPlugin::initialize(shell::App&, const nlohmann::ordered_json& settings) {
  auto parsed = parse_updater_settings(settings);
  if (!parsed) return shell::shell_error(shell::ShellError::plugin_failed, parsed.error().message);
  settings_ = std::move(parsed).value();
  return Done{};
}

UpdaterBuilder new_updater_builder() { return {}; }

}  // namespace marrowlace::updater
