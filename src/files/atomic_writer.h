#pragma once
// The one way the native side writes a file: the bytes go into a temporary
// sibling of the target, are flushed to disk, and the sibling is renamed
// over the target, so a reader sees the old file whole or the new file
// whole. Writes to one path run one after the other.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "files/checked_folder.h"
#include "files/file_error.h"

namespace marrowlace::files {

// Extra rename attempts, by caller. A rename refused because another
// program holds the target open for a moment is worth retrying; these keep
// the longest wait short enough for the caller's situation.
namespace retries {
inline constexpr unsigned chart_save = 3;
inline constexpr unsigned exclusive_first_save = 10;
inline constexpr unsigned recovery = 5;
inline constexpr unsigned record_files = 3;  // file-access.json, charts-folder.json
inline constexpr unsigned single_export = 3;
inline constexpr unsigned folder_export = 3;
}  // namespace retries

inline constexpr std::chrono::milliseconds kRetryStep{80};

// Waits between rename attempts; tests pass one that records instead.
using Sleeper = std::function<void(std::chrono::milliseconds)>;
const Sleeper& real_sleeper();

// "." + file name + ".vq-tmp-" + process id + "-" + a process-wide counter,
// beside the target; nothing when the target has no file name. A file name
// too long for that is cut so that the whole stays within 255 bytes.
std::optional<std::filesystem::path> atomic_temp_path(const std::filesystem::path& target);

// Replaces or creates `target` with exactly `bytes`. The rename is tried
// 1 + `retries` times, sleeping 80 ms times the attempt number in between,
// except after a not-found error. On failure the target is as it was and no
// temporary file is left. Answers only after the folder is flushed too, so a
// caller may drop its own copy (a recovery snapshot) at once. A file that
// was there keeps its mode; a new one gets 0666 less the umask.
IoResult atomic_write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep = real_sleeper());
// The same inside a folder already opened and judged.
IoResult atomic_write(const CheckedFolder& folder, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep);

// The same, but only when nothing of that name exists: the operating
// system's already-exists error comes back unchanged. The name is held by an
// empty placeholder while the bytes are written.
IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          const Sleeper& sleep = real_sleeper());
// The same with the caller's own number of extra rename attempts.
IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                          const Sleeper& sleep);
IoResult atomic_write_new(const CheckedFolder& folder, std::span<const std::uint8_t> bytes, unsigned retries,
                          const Sleeper& sleep);

// Makes attempt 0, 1, ... until one succeeds, the error is not-found, or
// `retries` extra attempts were made; sleeps (i + 1) x 80 ms after failed
// attempt i. Answers the last error, or none.
std::error_code retry_with_backoff(const std::function<std::error_code()>& attempt, unsigned retries,
                                   const Sleeper& sleep);

// Runs `work` holding the write lock of `target`, so that it cannot
// interleave with an atomic write of the same path.
void with_write_lock(const std::filesystem::path& target, const std::function<void()>& work);

}  // namespace marrowlace::files
