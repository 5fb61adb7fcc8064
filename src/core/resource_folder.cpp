/*
 * Puts off the folder lookup until the returned function is called, and reports a missing shell
 * like a missing folder.
 */
#include "core/resource_folder.h"

namespace marrowlace::core {

std::function<models::ModelResult<std::filesystem::path>()> program_resource_folder(const CommandEnv& env) {
  // Copies env.system, so the function keeps no reference to env.
  return [system = env.system]() -> models::ModelResult<std::filesystem::path> {
    auto folder = system ? system->resource_folder() : std::nullopt;
    if (!folder) return models::unavailable("the program's own folder could not be found");
    return std::filesystem::path(*folder);
  };
}

}  // namespace marrowlace::core
