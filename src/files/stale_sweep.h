#pragma once
// The start-up clean-up of empty chart files that an interrupted first save
// left in the charts folder.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "files/files_context.h"

namespace marrowlace::files {

inline constexpr std::chrono::seconds kStaleEmptyFileAge{60};

// One pass over the entries directly in `folder`: deletes each zero-length
// regular file (never a link or folder) whose extension is `extension` in
// any ASCII case and whose last write lies at least `min_age` before `now`.
// Answers how many were deleted; every failure just skips the entry.
std::size_t remove_stale_empty_files(const std::filesystem::path& folder, std::string_view extension,
                                     std::chrono::system_clock::time_point now, std::chrono::seconds min_age);

// Runs one pass over the charts folder on a detached thread; does nothing
// without a charts folder. False when the thread could not be started.
bool start_stale_file_sweep(const FilesContext& context);

}  // namespace marrowlace::files
