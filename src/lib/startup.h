#pragma once
// The whole start-up of the native host.

#include <functional>
#include <string>
#include <vector>

#include "config/app_context.h"

namespace marrowlace {

using ContextBuilder = std::function<Result<config::AppContext, config::ConfigError>(config::AssetTable)>;

// Registers the plugins and the application states, builds the
// configuration on its own thread (8 MiB stack), builds the application and
// runs the event loop; ends the process with the loop's exit code. A fatal
// start-up failure ends it with 101 after one line on standard error.
[[noreturn]] void run_with(std::vector<std::string> args, config::AssetTable assets, const ContextBuilder& build);

// run_with the embedded interface and the built-in configuration.
[[noreturn]] void run(std::vector<std::string> args);

}  // namespace marrowlace
