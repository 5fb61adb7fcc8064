/*
 * Keeps the patterns added at run time beside fixed scope lists and judges paths against both.
 * Additions pass through one method that turns a path into patterns and appends them under the
 * mutex. Checks take a copy of those patterns first and hand it to the scope lists.
 */
#include "core/fs_runtime_scope.h"

#include <string>
#include <vector>

namespace marrowlace::core {

namespace fs = std::filesystem;

FsRuntimeScope::FsRuntimeScope(const config::ScopeLists& global, const config::BaseFolders& folders)
    : folders_(folders), lists_(global, {}, folders) {}

bool FsRuntimeScope::is_forbidden(const fs::path& path) const { return lists_.denies(path.string(), added()); }

bool FsRuntimeScope::is_allowed(const fs::path& path) const { return lists_.check(path.string(), added()).ok(); }

Result<Done, files::ScopeError> FsRuntimeScope::allow_file(const fs::path& path) { return add(path, false); }

Result<Done, files::ScopeError> FsRuntimeScope::allow_folder(const fs::path& folder) { return add(folder, true); }

Result<Done, config::ScopeError> FsRuntimeScope::check_operation(const config::ScopeLists& global,
                                                                 const config::ScopeLists& command,
                                                                 std::string_view path) const {
  // The lists differ by operation, so a scope is built for each call, but over the same base
  // folders and additions.
  return config::FsScope(global, command, folders_).check(path, added());
}

// A copy, so that the checks, which ask the file system, hold no lock.
config::PathPatterns FsRuntimeScope::added() const {
  std::lock_guard guard(mutex_);
  return added_;
}

Result<Done, files::ScopeError> FsRuntimeScope::add(const fs::path& path, bool with_entries) {
  using files::ScopeError;
  if (!path.is_absolute()) return Error<ScopeError>{ScopeError::unusablePath, "not an absolute path"};
  const fs::path lexical = path.lexically_normal();
  std::error_code ec;
  // A file's own name is never followed: a link put in its place later must
  // not bring what it leads to into the scope.
  const fs::path resolved = with_entries || !lexical.has_parent_path()
                                ? fs::weakly_canonical(lexical, ec)
                                : fs::weakly_canonical(lexical.parent_path(), ec) / lexical.filename();
  std::vector<std::string> forms = {lexical.string()};
  if (!ec && resolved != lexical) forms.push_back(resolved.string());
  std::vector<std::string> patterns;
  for (const std::string& form : forms) {
    if (form.find('*') != std::string::npos) {
      // Leaving here, before the lock, means a refused path adds nothing, even when its first form
      // had already passed.
      return Error<ScopeError>{ScopeError::unusablePath, "the path holds \"*\", a wildcard in the scope"};
    }
    patterns.push_back(form);
    if (with_entries) patterns.push_back(form + "/*");
  }
  std::lock_guard guard(mutex_);
  // Both forms go in under one lock, so a concurrent check sees all of them or none.
  added_.allow.insert(added_.allow.end(), patterns.begin(), patterns.end());
  return Done{};
}

}  // namespace marrowlace::core
