/*
 * Binds the start-up to its built-in assets and configuration builder.
 */
#include "lib/startup.h"

namespace marrowlace {

void run(std::vector<std::string> args) {
  run_with(std::move(args), config::embedded_asset_table(), config::build_app_context);
}

}  // namespace marrowlace
