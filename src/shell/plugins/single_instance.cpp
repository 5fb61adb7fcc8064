/*
 * Registers the second-launch callback with the app on initialization and reports success.
 */
#include "shell/plugins/single_instance.h"

namespace marrowlace::shell {

ShellResult SingleInstancePlugin::initialize(App& app, const nlohmann::ordered_json&) {
  app.make_single_instance(on_second_launch_);
  return Done{};
}

}  // namespace marrowlace::shell
