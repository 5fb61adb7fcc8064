#include "open_files/second_instance.h"

#include "base/diagnostics.h"
#include "shell/plugins/deep_link.h"
#include "shell/window.h"

namespace marrowlace {

void handle_second_instance(shell::App& app, const shell::SecondLaunch& launch) {
  trace("second launch: " + std::to_string(launch.args.size()) + " arguments, working folder " + launch.cwd);
  if (auto* links = app.plugin<shell::DeepLinkPlugin>()) links->handle_args(launch.args);
  if (auto* main = app.window("main")) main->bring_forward();
}

}  // namespace marrowlace
