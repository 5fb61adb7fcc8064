#pragma once
// The background-removal session: the pinned model read from the `subject`
// folder, the runtime made sure of, and a session built by the recipe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "models/manifests.h"
#include "models/runtime/session.h"

namespace marrowlace::models {

// The loaded background-removal model, owned by its state until release.
struct SubjectModel {
  Session session;
  std::string input;
  std::string output;
  std::uint64_t input_size;
  subject::ChannelScaling scaling;
};

// Makes sure the runtime is loaded: `ensure_runtime` in the program.
using EnsureRuntime = std::function<ModelResult<const OnnxRuntime*>()>;

// Reads the model (cap 256 MiB) before the runtime is touched, so a missing
// or altered model never loads the library. Failures are "unavailable": the
// reader's four texts, the runtime's stored failure, or "the model could not
// be opened: {e}".
ModelResult<SubjectModel> create_subject_session(const std::filesystem::path& subject_folder,
                                                 const subject::ModelEntry& entry, int intra_threads,
                                                 const EnsureRuntime& runtime_ready);

}  // namespace marrowlace::models
