#pragma once
// What the web interface may ask of the native side: every program command
// and plugin operation, each granted to the window "main" and only to pages
// the program serves itself. What is not listed is refused.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace marrowlace::config {

// A program command is keyed by its bare name (`save_file_atomic`); a plugin
// operation by its plugin and operation (`fs` and `read_file`). The built-in
// groups of the shell are plugins named `app`, `event`, `menu`, `path`,
// `window` and `webview`.
struct CommandKey {
  std::string plugin;  // empty for a program command
  std::string operation;
  // clang-tidy 14 reads the defaulted comparison as a comparison with literal 0.
  auto operator<=>(const CommandKey&) const = default;  // NOLINT(modernize-use-nullptr)
};

// On the command channel a plugin operation is named "<plugin>/<operation>";
// a name without "/" is a program command.
CommandKey command_key(std::string_view channel_name);
std::string key_text(const CommandKey& key);

// Scope values are JSON; in this program each is an object with one entry:
// `path` (a path pattern) or `url` (an address pattern).
struct ScopeLists {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
  bool operator==(const ScopeLists&) const = default;
};

// Every grant is for pages the program serves itself: a page from any other
// origin matches none.
struct CommandGrant {
  std::vector<std::string> windows;    // glob patterns against the window label
  std::vector<std::string> webviews;   // glob patterns against the web-view label
  std::optional<std::uint64_t> scope;  // key into command_scopes
  bool operator==(const CommandGrant&) const = default;
};

struct AccessTable {
  bool check_app_commands = true;
  std::map<CommandKey, std::vector<CommandGrant>> allowed;
  std::map<std::uint64_t, ScopeLists> command_scopes;
  std::map<std::string, ScopeLists, std::less<>> global_scopes;  // by plugin name
};

// Who sent a request: the window and web view by label, and whether the
// sending page is one the program serves from its own asset table.
struct Sender {
  std::string_view window;
  std::string_view webview;
  bool local = false;
};

enum class AccessError { not_allowed };

// The grants that let this sender call this key, or the refusal
// "Command <key> not allowed by ACL".
Result<std::vector<const CommandGrant*>, AccessError> judge(const AccessTable& table, const CommandKey& key,
                                                            const Sender& sender);

// The scopes an operation runs with: the concatenated lists of its matching
// grants' scopes, and its plugin's global lists (empty when it has none).
ScopeLists command_scope(const AccessTable& table, const std::vector<const CommandGrant*>& grants);
const ScopeLists& global_scope(const AccessTable& table, std::string_view plugin);

// Glob of window and web-view labels: `*` stands for any run of characters.
bool label_matches(std::string_view pattern, std::string_view label);

}  // namespace marrowlace::config
