#pragma once
// The catalogue of named permissions, the vocabulary grants are written in,
// and the program's grants, which resolve into the access table.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/access_table.h"

namespace marrowlace::config {

struct PermissionEntry {
  std::string identifier;
  std::optional<std::string> description;
  std::vector<std::string> allow_commands;  // operation names
  std::vector<std::string> deny_commands;
  ScopeLists scope;
  std::optional<std::vector<std::string>> platforms;
  std::optional<unsigned> version;
};

struct PermissionBundle {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;  // entries or bundles of the same manifest
};

struct PermissionManifest {
  std::optional<PermissionBundle> default_bundle;
  std::map<std::string, PermissionEntry, std::less<>> permissions;
  std::map<std::string, PermissionBundle, std::less<>> bundles;
};

// Manifest key -> manifest. `__app-acl__` holds the program's own commands,
// "core:<group>" the shell's built-in groups, other keys the plugins.
using PermissionCatalogue = std::map<std::string, PermissionManifest, std::less<>>;

inline constexpr std::string_view kAppManifest = "__app-acl__";

// "allow-"/"deny-" followed by the name with every "_" turned into "-".
std::string permission_name(std::string_view prefix, std::string_view command);

PermissionCatalogue build_permission_catalogue();

// One grant: an entry or bundle ("default" names the default bundle),
// optionally with scope lists.
struct PermissionGrant {
  std::string manifest;
  std::string identifier;
  std::optional<ScopeLists> scope;
};

// The grants of the window "main", in the order that numbers the command
// scopes and orders the global scope.
std::vector<PermissionGrant> program_grants(std::string_view service_origin);

enum class GrantError { unknown_permission };

// Each operation a granted entry allows gets one grant for `windows`; scope
// lists given with an entry that allows operations become a new numbered
// command scope; scope lists of an entry without operations (its own or
// given with the grant) join its plugin's global scope.
Result<AccessTable, GrantError> resolve_grants(const PermissionCatalogue& catalogue,
                                               const std::vector<PermissionGrant>& grants,
                                               const std::vector<std::string>& windows);

}  // namespace marrowlace::config
