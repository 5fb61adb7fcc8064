/*
 * Builds the catalogue of permissions from literal lists of operations, lists what the program
 * grants its window, and turns such grants into the access table. The catalogue and the grants are
 * made independently and meet in resolve_grants, which looks up each grant's manifest, expands the
 * identifier into entries and records command grants or scope lists. Both sides have to agree on
 * identifiers: these are written with dashes, while the operations inside the entries keep their
 * underscores. Nothing here is kept between calls, and expansion works on pointers into the
 * catalogue, which must stay unchanged meanwhile.
 */
#include "config/permissions.h"

#include <array>
#include <initializer_list>

#include "config/program_commands.h"

namespace marrowlace::config {

namespace {

using Names = std::initializer_list<std::string_view>;

// What "read-all" allows. The size is written out, so change it together with the names: too small
// a number does not compile, while too large a one leaves empty names at the end that would be
// granted as operations.
constexpr std::array<std::string_view, 14> kFsReading = {"read_dir",
                                                         "read_file",
                                                         "read",
                                                         "open",
                                                         "read_text_file",
                                                         "read_text_file_lines",
                                                         "read_text_file_lines_next",
                                                         "seek",
                                                         "stat",
                                                         "lstat",
                                                         "fstat",
                                                         "exists",
                                                         "watch",
                                                         "unwatch"};
// What "write-all" allows; the size follows the same rule as the one above.
constexpr std::array<std::string_view, 10> kFsWriting = {"mkdir",      "create",         "copy_file", "remove",
                                                         "rename",     "truncate",       "ftruncate", "write",
                                                         "write_file", "write_text_file"};

std::string dashed(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

// The optional fields stay unset. An entry made without `allow` grants no operation, and
// resolve_grants then uses it only for its scope lists.
PermissionEntry entry(std::string identifier, std::vector<std::string> allow = {}, ScopeLists scope = {}) {
  PermissionEntry e;
  e.identifier = std::move(identifier);
  e.allow_commands = std::move(allow);
  e.scope = std::move(scope);
  return e;
}

void add(PermissionManifest& manifest, PermissionEntry e) {
  // The key is copied out first because `e` is moved from in the same call that takes the key. On
  // a duplicate identifier emplace keeps the entry already there.
  std::string id = e.identifier;
  manifest.permissions.emplace(std::move(id), std::move(e));
}

void add(PermissionManifest& manifest, PermissionBundle b) {
  std::string id = b.identifier;
  manifest.bundles.emplace(std::move(id), std::move(b));
}

// One "allow-<operation>" entry per operation; the default bundle, when
// asked for, holds them all.
PermissionManifest operations_manifest(Names operations, bool all_by_default) {
  PermissionManifest manifest;
  // Filled in every case but attached only on request. Without it, a grant of "default" finds
  // nothing in the manifest and fails as unknown.
  PermissionBundle defaults{"default", "", {}};
  for (std::string_view op : operations) {
    // "read_file" becomes the entry "allow-read-file", which allows the operation "read_file". The
    // bundle takes its copy of the id before the entry consumes it.
    std::string id = permission_name("allow-", op);
    defaults.permissions.push_back(id);
    add(manifest, entry(std::move(id), {std::string(op)}));
  }
  if (all_by_default) manifest.default_bundle = std::move(defaults);
  return manifest;
}

// Gives each command an allow and a deny entry, and no default bundle, so the commands have to be
// granted one by one.
PermissionManifest app_manifest() {
  PermissionManifest manifest;
  for (std::string_view command : kProgramCommands) {
    add(manifest, entry(permission_name("allow-", command), {std::string(command)}));
    PermissionEntry deny = entry(permission_name("deny-", command));
    deny.deny_commands = {std::string(command)};
    add(manifest, std::move(deny));
  }
  return manifest;
}

// Each pattern becomes an item of its own with the single key "path", in the order given.
ScopeLists path_scope(Names allow, Names deny = {}) {
  ScopeLists lists;
  for (std::string_view p : allow) lists.allow.push_back({{"path", p}});
  for (std::string_view p : deny) lists.deny.push_back({{"path", p}});
  return lists;
}

PermissionManifest fs_manifest() {
  // These single operations exist beside "read-all" and "write-all" so that a grant can tie one of
  // them to a narrower scope of its own.
  PermissionManifest manifest = operations_manifest({"read_file", "stat", "read_dir", "exists", "mkdir"}, false);
  std::vector<std::string> reading(kFsReading.begin(), kFsReading.end());
  std::vector<std::string> writing(kFsWriting.begin(), kFsWriting.end());
  add(manifest, entry("read-all", reading));
  add(manifest, entry("write-all", writing));
  // Has neither operations nor scope lists: it is there so that a grant can add its own lists to
  // the plugin's global scope.
  add(manifest, entry("scope"));
  add(manifest, entry("scope-appconfig-recursive", {}, path_scope({"$APPCONFIG", "$APPCONFIG/**"})));
  add(manifest, entry("scope-applocaldata-recursive", {}, path_scope({"$APPLOCALDATA", "$APPLOCALDATA/**"})));
  // For "appconfig" this gives "allow-appconfig-read-recursive", made of "read-all" and
  // "scope-appconfig-recursive". The composed scope name must equal an identifier added above, or
  // expanding the bundle fails.
  for (std::string_view folder : {"appconfig", "applocaldata"}) {
    const std::string scope = "scope-" + std::string(folder) + "-recursive";
    add(manifest, PermissionBundle{"allow-" + std::string(folder) + "-read-recursive", "", {"read-all", scope}});
    add(manifest, PermissionBundle{"allow-" + std::string(folder) + "-write-recursive", "", {"write-all", scope}});
  }
  return manifest;
}

// "core:menu" gives "menu", "fs" stays "fs", and the program's own commands get the empty name.
// The result is a view into the argument, so the caller copies it before keeping it.
std::string_view plugin_of(std::string_view manifest_key) {
  if (manifest_key == kAppManifest) return {};
  if (manifest_key.starts_with("core:")) return manifest_key.substr(5);
  return manifest_key;
}

// The entries an identifier stands for, bundles expanded in order.
bool expand(const PermissionManifest& manifest, std::string_view identifier, std::vector<const PermissionEntry*>& out,
            int depth = 0) {
  const PermissionBundle* bundle = nullptr;
  // The default bundle wins over an entry or bundle that is itself called "default".
  if (identifier == "default" && manifest.default_bundle) {
    bundle = &*manifest.default_bundle;
  } else if (const auto e = manifest.permissions.find(identifier); e != manifest.permissions.end()) {
    out.push_back(&e->second);
    return true;
  } else if (const auto b = manifest.bundles.find(identifier); b != manifest.bundles.end()) {
    bundle = &b->second;
  }
  // The depth limit makes bundles that contain each other end in failure instead of endless
  // recursion. A bundle nested nine levels down is refused, but a plain entry at that depth has
  // already been returned above.
  if (!bundle || depth > 8) return false;
  for (const auto& id : bundle->permissions) {
    // On failure `out` may already hold some entries, so the caller must discard it.
    if (!expand(manifest, id, out, depth + 1)) return false;
  }
  return true;
}

// Keeps order and duplicates. `from` must not be the same object as `to`, since a vector cannot
// insert a range of itself.
void append(ScopeLists& to, const ScopeLists& from) {
  to.allow.insert(to.allow.end(), from.allow.begin(), from.allow.end());
  to.deny.insert(to.deny.end(), from.deny.begin(), from.deny.end());
}

}  // namespace

// Only the command is converted; the prefix is used as it stands. "allow-" with "set_title" gives
// "allow-set-title".
std::string permission_name(std::string_view prefix, std::string_view command) {
  return std::string(prefix) + dashed(command);
}

// The last argument of operations_manifest decides whether a group can be granted as "default".
// Groups built with false need a grant for each operation, so an operation added there stays
// closed until program_grants names it.
PermissionCatalogue build_permission_catalogue() {
  PermissionCatalogue catalogue;
  catalogue.emplace(kAppManifest, app_manifest());
  catalogue.emplace("core:app",
                    operations_manifest({"version", "name", "shell_version", "identifier", "bundle_type",
                                         "register_listener", "remove_listener", "supports_multiple_windows"},
                                        true));
  catalogue.emplace("core:event", operations_manifest({"listen", "unlisten", "emit", "emit_to"}, true));
  catalogue.emplace("core:menu", operations_manifest({"new",
                                                      "append",
                                                      "prepend",
                                                      "insert",
                                                      "remove",
                                                      "remove_at",
                                                      "items",
                                                      "get",
                                                      "popup",
                                                      "create_default",
                                                      "set_as_app_menu",
                                                      "set_as_window_menu",
                                                      "text",
                                                      "set_text",
                                                      "is_enabled",
                                                      "set_enabled",
                                                      "set_accelerator",
                                                      "set_as_windows_menu_for_nsapp",
                                                      "set_as_help_menu_for_nsapp",
                                                      "is_checked",
                                                      "set_checked",
                                                      "set_icon"},
                                                     true));
  catalogue.emplace("core:path", operations_manifest({"resolve_directory", "resolve", "normalize", "join", "dirname",
                                                      "extname", "basename", "is_absolute"},
                                                     true));
  catalogue.emplace(
      "core:window",
      operations_manifest({"destroy", "is_fullscreen", "set_background_color", "set_fullscreen", "set_title"}, false));
  catalogue.emplace("core:webview", operations_manifest({"print", "snapshot"}, false));
  catalogue.emplace("deep-link", operations_manifest({"get_current"}, false));
  catalogue.emplace("dialog", operations_manifest({"open", "save"}, false));
  catalogue.emplace("fs", fs_manifest());
  catalogue.emplace("os", operations_manifest({"info"}, false));
  catalogue.emplace("opener", operations_manifest({"open_url", "reveal_item_in_dir"}, false));
  catalogue.emplace("process", operations_manifest({"restart"}, false));
  catalogue.emplace("updater", operations_manifest({"check", "download", "install", "download_and_install"}, true));
  return catalogue;
}

// Order matters here: resolve_grants numbers command scopes as it meets them. As listed, the
// scoped fs grants from read-file to mkdir get 1 to 5 and the opener's URL scope gets 6.
std::vector<PermissionGrant> program_grants(std::string_view service_origin) {
  std::vector<PermissionGrant> grants;
  auto grant = [&](std::string manifest, std::string id, std::optional<ScopeLists> scope = std::nullopt) {
    grants.push_back({std::move(manifest), std::move(id), std::move(scope)});
  };
  // Uses the same list and the same naming function as app_manifest, so these identifiers resolve
  // without a second list to maintain.
  for (std::string_view command : kProgramCommands)
    grant(std::string(kAppManifest), permission_name("allow-", command));
  for (const char* group : {"core:app", "core:event", "core:menu", "core:path"}) grant(group, "default");
  for (const char* id : {"allow-destroy", "allow-is-fullscreen", "allow-set-background-color", "allow-set-fullscreen",
                         "allow-set-title"}) {
    grant("core:window", id);
  }
  grant("core:webview", "allow-print");
  grant("core:webview", "allow-snapshot");
  grant("deep-link", "allow-get-current");
  grant("dialog", "allow-open");
  grant("dialog", "allow-save");
  // These bundles carry their folders with them: the operations come without a numbered scope, and
  // the folder patterns join the global scope of "fs".
  for (const char* id : {"allow-appconfig-read-recursive", "allow-appconfig-write-recursive",
                         "allow-applocaldata-read-recursive", "allow-applocaldata-write-recursive"}) {
    grant("fs", id);
  }
  // The native side's own bookkeeping files and their temporary siblings.
  grant("fs", "scope",
        path_scope({}, {"$APPLOCALDATA/file-access.json", "$APPLOCALDATA/.file-access.json.vq-tmp-*",
                        "$APPLOCALDATA/charts-folder.json", "$APPLOCALDATA/.charts-folder.json.vq-tmp-*"}));
  // The default charts folder: read and inspect below it; make, test and list the folder.
  grant("fs", "allow-read-file", path_scope({"$DOCUMENT/Marrowlace/**"}));
  // "stat" is also part of "read-all", so its key ends up with three grants: one from each of the
  // two read bundles, without a scope number, and this one with number 2.
  grant("fs", "allow-stat", path_scope({"$DOCUMENT/Marrowlace/**"}));
  grant("fs", "allow-read-dir", path_scope({"$DOCUMENT/Marrowlace"}));
  grant("fs", "allow-exists", path_scope({"$DOCUMENT/Marrowlace", "$DOCUMENT/Marrowlace/**"}));
  grant("fs", "allow-mkdir", path_scope({"$DOCUMENT/Marrowlace"}));
  ScopeLists service;
  // The origin must come without a trailing slash, as one is added here. That slash also ends the
  // host part, so the star cannot extend the host name.
  service.allow.push_back({{"url", std::string(service_origin) + "/*"}});
  grant("opener", "allow-open-url", std::move(service));
  grant("opener", "allow-reveal-item-in-dir");
  grant("os", "allow-info");
  grant("process", "allow-restart");
  grant("updater", "default");
  return grants;
}

Result<AccessTable, GrantError> resolve_grants(const PermissionCatalogue& catalogue,
                                               const std::vector<PermissionGrant>& grants,
                                               const std::vector<std::string>& windows) {
  // The table is built up locally, so the first grant that does not resolve ends the call with an
  // error and no partial table gets out.
  AccessTable table;
  std::uint64_t next_scope = 1;
  for (const PermissionGrant& grant : grants) {
    const auto manifest = catalogue.find(grant.manifest);
    std::vector<const PermissionEntry*> entries;
    if (manifest == catalogue.end() || !expand(manifest->second, grant.identifier, entries)) {
      return Error<GrantError>{GrantError::unknown_permission,
                               "unknown permission " + grant.manifest + ":" + grant.identifier};
    }
    const std::string plugin(plugin_of(grant.manifest));
    // One number serves the whole grant: if a bundle expands to several entries with operations,
    // they share it and the lists are stored once.
    std::optional<std::uint64_t> scope_number;
    for (const PermissionEntry* e : entries) {
      if (e->allow_commands.empty()) {
        // Creates the plugin's global scope even if there is nothing to append. Such an entry uses
        // up no scope number.
        ScopeLists& global = table.global_scopes[plugin];
        append(global, e->scope);
        if (grant.scope) append(global, *grant.scope);
        continue;
      }
      if (grant.scope && !scope_number) {
        scope_number = next_scope++;
        table.command_scopes[*scope_number] = *grant.scope;
      }
      for (const auto& op : e->allow_commands) {
        // Grants for the same operation pile up rather than replace each other, each with its own
        // scope number or none.
        table.allowed[CommandKey{plugin, op}].push_back(CommandGrant{windows, {}, scope_number});
      }
    }
  }
  return table;
}

}  // namespace marrowlace::config
