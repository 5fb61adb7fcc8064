#pragma once
// The clean-up of what interrupted saves leave behind: empty chart files of
// a first save, and the temporary files of writers that were killed.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "files/files_context.h"

namespace marrowlace::files {

inline constexpr std::chrono::seconds kStaleEmptyFileAge{60};
inline constexpr std::chrono::seconds kStaleTempFileAge{60};

// One pass over the entries directly in `folder`: deletes each zero-length
// regular file (never a link or folder) whose extension is `extension` in
// any ASCII case and whose last write lies at least `min_age` before `now`.
// Answers how many were deleted; every failure just skips the entry.
std::size_t remove_stale_empty_files(const std::filesystem::path& folder, std::string_view extension,
                                     std::chrono::system_clock::time_point now, std::chrono::seconds min_age);

// The process id in a temporary file name of the atomic writer
// ("." + name + ".vq-tmp-" + pid + "-" + counter); nothing for any other name.
std::optional<long> temp_file_writer(std::string_view name);

// One pass over the entries directly in the open folder `folder`: deletes
// each regular file (never a link or folder) named as the atomic writer
// names its temporary files, whose writing process is no longer running and
// whose last write lies at least `min_age` before `now`. Answers how many
// were deleted; every failure just skips the entry.
std::size_t remove_dead_writers_files(int folder, std::chrono::system_clock::time_point now,
                                      std::chrono::seconds min_age);

// remove_dead_writers_files over `root` and every folder below it (links
// are not followed, at most kSweepDepth levels down). Answers how many
// files were deleted.
inline constexpr int kSweepDepth = 8;
std::size_t remove_dead_writers_files_below(const std::filesystem::path& root,
                                            std::chrono::system_clock::time_point now, std::chrono::seconds min_age);

// Runs one pass over the charts folder on a detached thread; does nothing
// without a charts folder. The same thread sweeps dead writers' temporary
// files from every folder the program writes atomically: the charts folder
// itself and the whole trees of the configuration and local-data folders
// (settings, stores, recovery copies). False when the thread could not be
// started.
bool start_stale_file_sweep(const FilesContext& context);

}  // namespace marrowlace::files
