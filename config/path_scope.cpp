/*
 * Decides whether a path or an address falls within the granted scopes. The FsScope constructor
 * expands scope entries into patterns split into names, and each check splits the path in the same
 * way, once normalised and once with links resolved, before matching name by name. Deny patterns
 * are tried before allow patterns, and what matches neither is refused. Run-time patterns come in
 * with each call and are not stored, so a change to them counts from the next check on. Addresses
 * are matched as whole strings instead.
 */
#include "config/path_scope.h"

#include <optional>

#include "config/wildcard.h"

namespace marrowlace::config {

namespace {

namespace fs = std::filesystem;

// Empty names are dropped, so "/a//b/" gives {a, b} and "/" gives none. "." and ".." are kept as
// ordinary names, which is why forms_of normalises a path before splitting it.
std::vector<std::string> names_of(std::string_view absolute) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < absolute.size()) {
    const auto slash = absolute.find('/', at);
    const auto end = slash == std::string_view::npos ? absolute.size() : slash;
    if (end > at) names.emplace_back(absolute.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

// Returns a pointer into `folders`, valid only as long as that object, or null for an unknown
// variable.
const fs::path* folder_for(std::string_view variable, const BaseFolders& folders) {
  if (variable == "$APPCONFIG") return &folders.app_config;
  if (variable == "$APPLOCALDATA") return &folders.app_local_data;
  if (variable == "$DOCUMENT") return &folders.document;
  return nullptr;
}

Result<Done, ScopeError> forbidden(std::string_view path) {
  return Error<ScopeError>{ScopeError::forbidden_path, "forbidden path: " + std::string(path)};
}

}  // namespace

FsScope::FsScope(const ScopeLists& global, const ScopeLists& command, const BaseFolders& folders) {
  for (const ScopeLists* lists : {&global, &command}) {
    for (const auto& value : lists->allow) add(allow_, value, folders);
    for (const auto& value : lists->deny) add(deny_, value, folders);
  }
}

void FsScope::add(std::vector<PathPattern>& to, const nlohmann::json& value, const BaseFolders& folders) {
  if (!value.is_object() || !value.contains("path") || !value["path"].is_string()) return;
  const std::string text = value["path"].get<std::string>();
  const auto slash = text.find('/');
  const fs::path* base = folder_for(std::string_view(text).substr(0, slash), folders);
  if (!base || base->empty() || !base->is_absolute()) return;
  const std::vector<std::string> rest =
      slash == std::string::npos ? std::vector<std::string>{} : names_of(std::string_view(text).substr(slash));
  // The folder as given and with its links resolved, so that a path in
  // either form meets the pattern.
  std::error_code ec;
  const fs::path lexical = base->lexically_normal();
  // Resolves the part that exists and keeps the rest, so a folder not yet created still gets its
  // pattern. On an error only the form as given is used.
  const fs::path resolved = fs::weakly_canonical(lexical, ec);
  std::vector<fs::path> forms = {lexical};
  if (!ec && resolved != lexical) forms.push_back(resolved);
  for (const fs::path& form : forms) {
    PathPattern pattern;
    pattern.names = names_of(form.string());
    pattern.literal_prefix = pattern.names.size();
    pattern.names.insert(pattern.names.end(), rest.begin(), rest.end());
    to.push_back(std::move(pattern));
  }
}

namespace {

// Matches the pattern from name `pi` on against the path from name `ni` on. Both must be used up
// together, so a pattern for a folder does not match what lies below it.
bool matches(const PathPattern& pattern, std::size_t pi, const std::vector<std::string>& names, std::size_t ni) {
  if (pi == pattern.names.size()) return ni == names.size();
  const std::string& part = pattern.names[pi];
  const bool literal = pi < pattern.literal_prefix;
  if (!literal && part == "**") {
    if (pi + 1 == pattern.names.size()) return ni < names.size();
    for (std::size_t k = ni; k <= names.size(); ++k) {
      if (matches(pattern, pi + 1, names, k)) return true;
    }
    return false;
  }
  if (ni == names.size()) return false;
  const bool same = literal ? part == names[ni] : wildcard_matches(part, names[ni]);
  return same && matches(pattern, pi + 1, names, ni + 1);
}

bool any_matches(const std::vector<PathPattern>& patterns, const std::vector<std::string>& names) {
  for (const auto& p : patterns) {
    if (matches(p, 0, names, 0)) return true;
  }
  return false;
}

// Skips patterns that are not absolute. A prefix of 0 leaves wildcards active in every name, as no
// part comes from a base folder.
std::vector<PathPattern> compile(const std::vector<std::string>& absolute_patterns) {
  std::vector<PathPattern> out;
  for (const auto& text : absolute_patterns) {
    if (!text.empty() && text[0] == '/') out.push_back({names_of(text), 0});
  }
  return out;
}

// A path's names as given (normalised) and with its links resolved; none
// when the path cannot be judged.
struct PathForms {
  std::vector<std::string> lexical, resolved;
};

std::optional<PathForms> forms_of(std::string_view path) {
  // System calls end a path at its first NUL, so a path containing one would be judged by other
  // names than those opened.
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string_view::npos) return std::nullopt;
  const fs::path lexical = fs::path(path).lexically_normal();
  std::error_code ec;
  // The file itself need not exist, so a path about to be written can be judged too.
  const fs::path resolved = fs::weakly_canonical(lexical, ec);
  if (ec) return std::nullopt;  // links that cannot be followed cannot be judged
  return PathForms{names_of(lexical.string()), names_of(resolved.string())};
}

bool denied(const std::vector<PathPattern>& deny, const PathForms& forms, const PathPatterns& runtime) {
  const auto runtime_deny = compile(runtime.deny);
  for (const auto* names : {&forms.lexical, &forms.resolved}) {
    if (any_matches(deny, *names) || any_matches(runtime_deny, *names)) return true;
  }
  return false;
}

}  // namespace

Result<Done, ScopeError> FsScope::check(std::string_view path, const PathPatterns& runtime) const {
  const auto forms = forms_of(path);
  // Runs before the allow lists are looked at, so no allow pattern, run-time ones included, can
  // outweigh a deny.
  if (!forms || denied(deny_, *forms, runtime)) return forbidden(path);
  if (any_matches(allow_, forms->lexical) || any_matches(compile(runtime.allow), forms->lexical)) return Done{};
  return forbidden(path);
}

bool FsScope::denies(std::string_view path, const PathPatterns& runtime) const {
  const auto forms = forms_of(path);
  return !forms || denied(deny_, *forms, runtime);
}

Result<Done, ScopeError> FsScope::check_all(const std::vector<std::string_view>& paths,
                                            const PathPatterns& runtime) const {
  for (std::string_view path : paths) {
    // Stops at the first refusal, whose message names that path. An empty list passes.
    if (auto checked = check(path, runtime); !checked) return checked;
  }
  return Done{};
}

Result<Done, ScopeError> check_open_url(const ScopeLists& command_scope, std::string_view url) {
  const Error<ScopeError> refused{ScopeError::url_not_allowed, "Not allowed to open url " + std::string(url)};
  // The bytes are read as unsigned because, where char is signed, those of non-ASCII text would be
  // negative and fall under the 0x20 limit.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return refused;
  }
  auto any = [&](const std::vector<nlohmann::json>& list) {
    for (const auto& value : list) {
      if (value.is_object() && value.contains("url") && value["url"].is_string() &&
          wildcard_matches(value["url"].get<std::string>(), url)) {
        return true;
      }
    }
    return false;
  };
  // An address needs a matching allow entry, so an empty allow list refuses everything. The test
  // for an empty address comes first, since a pattern such as "*" could match it.
  if (url.empty() || any(command_scope.deny) || !any(command_scope.allow)) return refused;
  return Done{};
}

}  // namespace marrowlace::config
