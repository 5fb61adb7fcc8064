#pragma once
// The program's resource folder as the model families look it up: the
// folder the system shell reports, or why there is none.

#include <filesystem>
#include <functional>

#include "core/command.h"
#include "models/model_error.h"

namespace marrowlace::core {

std::function<models::ModelResult<std::filesystem::path>()> program_resource_folder(const CommandEnv& env);

}  // namespace marrowlace::core
