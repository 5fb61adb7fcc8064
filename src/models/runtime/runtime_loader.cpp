/*
 * Turns a pinned ONNX Runtime library on disk into one bound interface that the process shares.
 * ensure_runtime goes through the process-wide slot, whose first caller runs load_onnx_runtime:
 * the file is read and checked against its digest, copied into a sealed memory file and opened
 * from there, and then its version and interface are queried. The slot keeps either the runtime
 * pointer or the error text, so later calls load nothing. The environment is made apart from this,
 * on the first call of environment(), and its outcome is kept in the same once-only way.
 */
#include "models/runtime/runtime_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "models/runtime/pinned_file.h"

namespace marrowlace::models {
namespace {

constexpr std::string_view kNotLoaded = "ONNX Runtime could not be loaded: ";

ModelError not_loaded(std::string_view why) { return unavailable(std::string(kNotLoaded) + std::string(why)); }

// Copies the bytes into an anonymous memory file and seals it against any
// change; answers its descriptor, or -1 with errno set.
int sealed_memory_file(const Bytes& bytes, const std::string& name) {
  const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  std::size_t done = 0;
  // A write may take fewer bytes than it was given, so each turn goes on from what was really
  // taken. An interrupted call is repeated; a write of zero bytes counts as EIO, or the loop could
  // spin for ever.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error = wrote < 0 ? errno : EIO;
      ::close(fd);
      // close may overwrite errno, and the caller builds its message from it, so the first error
      // is put back.
      errno = error;
      return -1;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // The seals can only follow the last write, since F_SEAL_WRITE refuses any further one;
  // F_SEAL_SEAL fixes the set of seals itself.
  if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// "1.30.0" → true for 1.17 and newer: the minor version of a release is the
// newest programming interface it offers.
bool version_at_least_1_17(std::string_view text) {
  unsigned major = 0;
  unsigned minor = 0;
  const char* end = text.data() + text.size();
  auto [dot, e1] = std::from_chars(text.data(), end, major);
  // "1.30.0" stops at the first dot with major 1, and the second parse reads 30. A text such as
  // "1" with no dot is refused.
  if (e1 != std::errc() || dot == end || *dot != '.') return false;
  auto [rest, e2] = std::from_chars(dot + 1, end, minor);
  (void)rest;
  if (e2 != std::errc()) return false;
  return major > 1 || (major == 1 && minor >= kRequiredOrtApi);
}

}  // namespace

std::string take_status_message(const OrtApi& api, OrtStatus* status) {
  // The message belongs to the status, so it is copied before the status is released.
  std::string text = api.GetErrorMessage(status);
  api.ReleaseStatus(status);
  return text;
}

Result<OrtEnv*, ErrorKind> OnnxRuntime::environment() const {
  std::call_once(env_once_, [this] {
    if (OrtStatus* status = api_->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "default", &env_)) {
      env_error_ = take_status_message(*api_, status);
      // A null env_ is what tells this call and later ones that creation failed and env_error_
      // holds the reason.
      env_ = nullptr;
    }
  });
  if (env_ == nullptr) return failed(env_error_);
  return env_;
}

ModelResult<const OnnxRuntime*> load_onnx_runtime(const std::filesystem::path& folder,
                                                  const std::optional<RuntimeEntry>& entry) {
  if (!entry) return unavailable("no ONNX Runtime is pinned for " + std::string(kRuntimePlatform));
  const std::filesystem::path path = folder / entry->file;
  auto bytes = read_pinned_model(path, entry->sha256, kRuntimeLibraryCap);
  if (!bytes) return bytes.error();

  const int fd = sealed_memory_file(bytes.value(), entry->file);
  if (fd < 0) return not_loaded("could not copy " + path.string() + " into memory: " + std::strerror(errno));
  bytes.value() = Bytes();  // the checked copy now lives in the sealed file

  // The dynamic loader maps the sealed file; the descriptor is not needed after.
  const std::string proc_path = "/proc/self/fd/" + std::to_string(fd);
  // RTLD_NOW resolves the symbols here, so an unmet one fails this call and not a later use.
  // RTLD_LOCAL keeps them out of global lookup, hence the dlsym on this handle.
  void* library = ::dlopen(proc_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* load_error = library == nullptr ? ::dlerror() : nullptr;
  ::close(fd);
  if (library == nullptr) {
    return not_loaded("the library " + path.string() +
                      " could not be opened: " + (load_error != nullptr ? load_error : "no reason given"));
  }
  using GetApiBase = const OrtApiBase* (*)();
  auto* get_api_base = reinterpret_cast<GetApiBase>(::dlsym(library, "OrtGetApiBase"));
  if (get_api_base == nullptr) return not_loaded("the library " + path.string() + " has no OrtGetApiBase");
  const OrtApiBase* base = get_api_base();
  const char* version = base != nullptr ? base->GetVersionString() : nullptr;
  // GetApi answers null when the library does not offer the requested interface version.
  const OrtApi* api = base != nullptr ? base->GetApi(kRequiredOrtApi) : nullptr;
  if (version == nullptr || !version_at_least_1_17(version) || api == nullptr) {
    return not_loaded("the library " + path.string() + " is version " + (version != nullptr ? version : "unknown") +
                      ", older than 1.17");
  }
  // Lives as long as the process, like the library it binds.
  return new OnnxRuntime(api);
}

ModelResult<const OnnxRuntime*> RuntimeSlot::get(const Loader& load) {
  std::call_once(once_, [&] {
    auto outcome = load();
    if (outcome) {
      outcome_ = outcome.value();
    } else {
      // Only the text is kept; get rebuilds the error from it as "unavailable", whatever kind the
      // loader gave.
      outcome_ = outcome.error().message;
    }
  });
  if (const auto* runtime = std::get_if<const OnnxRuntime*>(&outcome_)) return *runtime;
  return unavailable(std::get<std::string>(outcome_));
}

RuntimeSlot& runtime_slot() {
  static RuntimeSlot slot;
  return slot;
}

ModelResult<const OnnxRuntime*> ensure_runtime(const std::filesystem::path& subject_folder) {
  // The folder matters only to the call that fills the slot; a later call with another folder gets
  // the stored outcome.
  return runtime_slot().get(
      [&] { return load_onnx_runtime(subject_folder, runtime_entry(SUBJECT_MANIFEST(), kRuntimePlatform)); });
}

}  // namespace marrowlace::models
