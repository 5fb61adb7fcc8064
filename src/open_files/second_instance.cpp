/*
 * Passes a later launch first to the deep-link plugin, if the app has one, and then to the file
 * collector, both given the same argument list.
 */
#include "open_files/second_instance.h"

#include "base/diagnostics.h"
#include "open_files/open_files.h"
#include "shell/plugins/deep_link.h"

namespace marrowlace {

void handle_second_instance(shell::App& app, const shell::SecondLaunch& launch) {
  trace("second launch: " + std::to_string(launch.args.size()) + " arguments, working folder " + launch.cwd);
  if (auto* links = app.plugin<shell::DeepLinkPlugin>()) links->handle_args(launch.args);
  collect_second_instance_files(app, launch.args, launch.cwd);
}

}  // namespace marrowlace
