#pragma once
// What the file commands use of the shell's file-system scope: the allow
// and deny lists that guard the interface's own file access. The commands
// ask it about paths and add to it the charts folder and single chart files.

#include <filesystem>

#include "base/result.h"

namespace marrowlace::files {

enum class ScopeError { unusablePath };

class FileScope {
 public:
  virtual ~FileScope() = default;
  virtual bool is_forbidden(const std::filesystem::path& path) const = 0;
  virtual bool is_allowed(const std::filesystem::path& path) const = 0;
  // Exactly this one file.
  virtual Result<Done, ScopeError> allow_file(const std::filesystem::path& path) = 0;
  // The folder and its direct entries, not its subfolders' entries.
  virtual Result<Done, ScopeError> allow_folder(const std::filesystem::path& folder) = 0;
};

}  // namespace marrowlace::files
