#pragma once
// The file-system plugin's scope as the file commands see it: the plugin's
// global scope lists over the program's base folders, widened while the
// program runs with the files and folders the user opened, picked or
// granted earlier. Nothing is ever taken out again, and a deny pattern of
// the lists beats every addition. Safe to use from any thread.

#include <filesystem>
#include <mutex>

#include "config/path_scope.h"
#include "files/file_scope.h"

namespace marrowlace::core {

class FsRuntimeScope final : public files::FileScope {
 public:
  FsRuntimeScope(const config::ScopeLists& global, const config::BaseFolders& folders);

  bool is_forbidden(const std::filesystem::path& path) const override;
  bool is_allowed(const std::filesystem::path& path) const override;
  // Each adds the path as given (normalised) and with its links resolved;
  // for a file only the links of its folders are resolved, never its own
  // name.
  // Refused for a path that is not absolute or that holds "*", which the
  // patterns would read as a wildcard.
  Result<Done, files::ScopeError> allow_file(const std::filesystem::path& path) override;
  Result<Done, files::ScopeError> allow_folder(const std::filesystem::path& folder) override;

  // Judges a path of one file-system plugin operation: the plugin's global
  // lists with the operation's command scope, over the same base folders,
  // plus the run-time additions. Refusal: "forbidden path: <path>".
  Result<Done, config::ScopeError> check_operation(const config::ScopeLists& global, const config::ScopeLists& command,
                                                   std::string_view path) const;

 private:
  config::PathPatterns added() const;
  Result<Done, files::ScopeError> add(const std::filesystem::path& path, bool with_entries);

  const config::BaseFolders folders_;
  const config::FsScope lists_;
  mutable std::mutex mutex_;
  config::PathPatterns added_;  // guarded by mutex_
};

}  // namespace marrowlace::core
