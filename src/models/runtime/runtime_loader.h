#pragma once
// ONNX Runtime as a separately installed library, loaded once per process.
//
// The library is loaded from the very bytes whose digest was checked: they
// are read whole, hashed, copied into a sealed in-memory file and opened from
// there, so nothing can swap the file on disk between the check and the load.
// A library that fails its pin is never opened.

#include <onnxruntime_c_api.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "models/manifests.h"
#include "models/model_error.h"

namespace marrowlace::models {

// The platform key of the runtime table: operating system, "-", processor.
inline constexpr std::string_view kRuntimePlatform = "linux-x86_64";

// The oldest programming interface the program binds to (ONNX Runtime 1.17).
inline constexpr std::uint32_t kRequiredOrtApi = 17;

// The bound library: its programming interface, and the process-wide
// environment, which is created when the first session is built.
class OnnxRuntime {
 public:
  explicit OnnxRuntime(const OrtApi* api) : api_(api) {}
  const OrtApi& api() const { return *api_; }
  // The environment named "default"; the runtime's error text when it cannot be made.
  Result<OrtEnv*, ErrorKind> environment() const;

 private:
  const OrtApi* api_;
  mutable std::once_flag env_once_;
  mutable OrtEnv* env_ = nullptr;
  mutable std::string env_error_;
};

// The runtime's text of a failed call, and the status released.
std::string take_status_message(const OrtApi& api, OrtStatus* status);

// Checks the library in `folder` against `entry` (none: nothing is pinned for
// the platform), loads it from the checked bytes and binds its interface.
// Every failure is "unavailable". The library is never unloaded.
ModelResult<const OnnxRuntime*> load_onnx_runtime(const std::filesystem::path& folder,
                                                  const std::optional<RuntimeEntry>& entry);

// A run-once cell for the runtime: the first caller runs the load, callers
// that arrive meanwhile wait for it, and every later caller gets the stored
// outcome. A failure is kept and never retried.
class RuntimeSlot {
 public:
  using Loader = std::function<ModelResult<const OnnxRuntime*>()>;
  ModelResult<const OnnxRuntime*> get(const Loader& load);

 private:
  std::once_flag once_;
  std::variant<const OnnxRuntime*, std::string> outcome_;
};

// The slot of the process, shared by every model family.
RuntimeSlot& runtime_slot();

// The process's runtime: on first use loaded from the `subject` folder with
// the background-removal manifest's pin for this platform, then the stored
// outcome.
ModelResult<const OnnxRuntime*> ensure_runtime(const std::filesystem::path& subject_folder);

}  // namespace marrowlace::models
