#pragma once
// A folder opened once and judged by where its descriptor really is, so the
// check and the use are the same object: a folder swapped for a link after
// the check cannot lead the use anywhere else. Every operation then works
// relative to the descriptor (openat, renameat, unlinkat).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/file_error.h"
#include "files/unique_fd.h"

namespace marrowlace::files {

// The longest name one folder entry may have on the file systems we write.
inline constexpr std::size_t kMaxNameBytes = 255;

// True when a name of the path is longer than kMaxNameBytes.
bool has_too_long_name(const std::filesystem::path& path);

// Whether an absolute path, with every link resolved, may be used.
using PathRule = std::function<bool(const std::filesystem::path&)>;

struct CheckedFolder {
  UniqueFd fd;                 // the folder, opened for reading
  std::filesystem::path real;  // where the descriptor really is
  std::string name;            // the last name of the path asked for
  std::filesystem::path target() const { return real / name; }
};

// Where an open descriptor really is, read back from the kernel; nothing
// when it cannot be told (the folder was removed meanwhile).
std::optional<std::filesystem::path> real_path_of(int fd);

// Where an opened file really is, or was when it was removed or replaced
// after opening; nothing when it cannot be told.
std::optional<std::filesystem::path> opened_file_path(int fd);

// Where an absolute path leads with every link resolved, as
// std::filesystem::weakly_canonical answers, but asked of realpath first:
// a path that exists, or a new name in a folder that does, is resolved
// without a stat call of its own. Nothing when it cannot be resolved.
std::optional<std::filesystem::path> resolved_path(const std::filesystem::path& path);

// Opens the folder of `path` (absolute, with a file name) and answers it
// only when `allowed` accepts its real place joined with the file name. A
// refusal by the rule is an IoError without code; a failure of the system
// carries its code.
Result<CheckedFolder, std::error_code> open_checked_folder(const std::filesystem::path& path, const PathRule& allowed);

// Opens `path` itself with `flags` (links followed) and answers the
// descriptor only when `allowed` accepts where it really is; refusals as
// for open_checked_folder.
Result<UniqueFd, std::error_code> open_checked(const std::filesystem::path& path, int flags, const PathRule& allowed);

}  // namespace marrowlace::files
