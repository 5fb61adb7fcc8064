#pragma once
// Checking the paths of file-system operations and the addresses of the
// opener against the access table's scopes.
//
// Path patterns begin with a base-folder variable ("$APPCONFIG",
// "$APPLOCALDATA", "$DOCUMENT"). `*` stands for any run of characters within
// one name and a `**` name for any number of folder levels; a trailing
// "/**" covers everything below the folder, not the folder itself. Matching
// is case-sensitive, as the file system is.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/access_table.h"

namespace marrowlace::config {

// The folders the variables stand for; an empty one matches nothing.
struct BaseFolders {
  std::filesystem::path app_config;      // $APPCONFIG
  std::filesystem::path app_local_data;  // $APPLOCALDATA
  std::filesystem::path document;        // $DOCUMENT
};

// Absolute path patterns without variables: the file-system plugin's run-time
// scope, widened while the program runs (files it was asked to open, folders
// the user chose).
struct PathPatterns {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

enum class ScopeError { forbidden_path, url_not_allowed };

// A path pattern split into names; the first `literal_prefix` names come
// from a base folder and match only themselves.
struct PathPattern {
  std::vector<std::string> names;
  std::size_t literal_prefix = 0;
};

class FsScope {
 public:
  // The `path` entries of the global lists followed by those of the
  // operation's command scope, with the variables expanded.
  FsScope(const ScopeLists& global, const ScopeLists& command, const BaseFolders& folders);

  // A path is refused when a deny pattern (of the scopes or of the run-time
  // scope) matches it, else allowed when an allow pattern matches it. The
  // path must be absolute; it is normalised, and the deny patterns are tried
  // on its form with links resolved too, so neither ".." nor a link reaches a
  // denied file. Refusal: "forbidden path: <path>".
  Result<Done, ScopeError> check(std::string_view path, const PathPatterns& runtime) const;

  // Whether step one of `check` refuses the path: a deny pattern matches it
  // in either form, or it cannot be judged (not absolute, links that cannot
  // be followed).
  bool denies(std::string_view path, const PathPatterns& runtime) const;

  // Every path an operation touches (both of a rename or copy), in order.
  Result<Done, ScopeError> check_all(const std::vector<std::string_view>& paths, const PathPatterns& runtime) const;

 private:
  std::vector<PathPattern> allow_, deny_;
  static void add(std::vector<PathPattern>& to, const nlohmann::json& value, const BaseFolders& folders);
};

// An address may be opened when an allow `url` pattern of the command scope
// matches it and no deny pattern does; `*` stands for any run of characters,
// "/" included. Addresses with white space or control characters are never
// opened. Refusal: "Not allowed to open url <address>".
Result<Done, ScopeError> check_open_url(const ScopeLists& command_scope, std::string_view url);

}  // namespace marrowlace::config
