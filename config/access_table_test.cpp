/*
 * Checks which commands the built access table grants, to which sender and within which scopes.
 * The table tests read the grants, the numbered command scopes and the global scopes of one shared
 * context, and the judge tests then put whole requests, a key with a sender, to that same table.
 * The plugin operations and scope paths expected here are written out as literals, so a change to
 * what the program grants has to be repeated in this file. The last test covers the label pattern
 * on its own.
 */
#include "config/access_table.h"

#include <gtest/gtest.h>

#include <set>

#include "config/app_context.h"
#include "config/build_settings.h"
#include "config/program_commands.h"

namespace marrowlace::config {
namespace {

// Built on first use and kept for the rest of the run, which is what lets table() hand out a
// reference into it. An empty asset table is enough, because build_app_context only moves the
// assets along and the grants do not depend on them.
const AppContext& context() {
  static const AppContext built = std::move(build_app_context(AssetTable{})).value();
  return built;
}
const AccessTable& table() { return context().access_table; }

// The last field is Sender::local; the cases below set it to false to stand for a remote page
// shown in the same window.
constexpr Sender kMain{"main", "main", true};

// Keeps order and repeats, so comparisons with the result check both. at() throws on an entry that
// has no "path", so an entry of another kind cannot pass unnoticed.
std::vector<std::string> paths(const std::vector<nlohmann::json>& values) {
  std::vector<std::string> out;
  for (const auto& v : values) out.push_back(v.at("path").get<std::string>());
  return out;
}

// The plugin operations the program grants, by plugin.
const std::map<std::string, std::set<std::string>>& granted_operations() {
  // The sizes add up to the 84 of the first test: app 8, event 4, menu 22, path 8, window 5,
  // webview 2, deep-link 1, dialog 2, fs 24, opener 2, os 1, process 1, updater 4. A set drops
  // repeats, so a name entered twice counts once.
  static const std::map<std::string, std::set<std::string>> ops = {
      {"app",
       {"version", "name", "shell_version", "identifier", "bundle_type", "register_listener", "remove_listener",
        "supports_multiple_windows"}},
      {"event", {"listen", "unlisten", "emit", "emit_to"}},
      {"menu",
       {"new",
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
        "set_icon"}},
      {"path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
      {"window", {"destroy", "is_fullscreen", "set_background_color", "set_fullscreen", "set_title"}},
      {"webview", {"print", "snapshot"}},
      {"deep-link", {"get_current"}},
      {"dialog", {"open", "save"}},
      {"fs",
       {"read_dir",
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
        "unwatch",
        "mkdir",
        "create",
        "copy_file",
        "remove",
        "rename",
        "truncate",
        "ftruncate",
        "write",
        "write_file",
        "write_text_file"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"os", {"info"}},
      {"process", {"restart"}},
      {"updater", {"check", "download", "install", "download_and_install"}},
  };
  return ops;
}

// Compares whole sets of keys, so a grant too many fails just as a missing one does.
TEST(AccessTable, GrantsExactlyTheProgramCommandsAndThe84PluginOperations) {
  std::set<CommandKey> expected;
  // The program's own commands have an empty plugin name, as in {"", "platform_info"}, which keeps
  // them apart from a plugin operation of the same name.
  for (std::string_view name : kProgramCommands) expected.insert({"", std::string(name)});
  std::size_t plugin_keys = 0;
  for (const auto& [plugin, ops] : granted_operations()) {
    for (const auto& op : ops) expected.insert({plugin, op});
    plugin_keys += ops.size();
  }
  // Guards the list above: an operation added both there and to the grants would still leave the
  // two sets equal, and only this count would fail.
  EXPECT_EQ(plugin_keys, 84u);
  std::set<CommandKey> granted;
  for (const auto& [key, grants] : table().allowed) granted.insert(key);
  EXPECT_EQ(granted, expected);
  EXPECT_TRUE(table().check_app_commands);
}

// Checks the grants behind each key, in order: an fs operation has two without a scope, then a
// numbered one if it is among the five in scoped. For exists that gives {nullopt, nullopt, 4}, for
// rename just {nullopt, nullopt}.
TEST(AccessTable, EachGrantIsForMainWithTheScopesOfItsOperation) {
  // These numbers are keys into command_scopes, whose contents the next test checks, so
  // renumbering the scopes means changing both tests.
  const std::map<std::string, std::uint64_t> scoped = {
      {"read_file", 1}, {"stat", 2}, {"read_dir", 3}, {"exists", 4}, {"mkdir", 5}};
  for (const auto& [key, grants] : table().allowed) {
    for (const auto& grant : grants) {
      EXPECT_EQ(grant.windows, std::vector<std::string>{"main"}) << key_text(key);
      EXPECT_TRUE(grant.webviews.empty());
    }
    std::vector<std::optional<std::uint64_t>> scopes;
    for (const auto& grant : grants) scopes.push_back(grant.scope);
    if (key.plugin == "fs") {
      std::vector<std::optional<std::uint64_t>> want = {std::nullopt, std::nullopt};
      if (scoped.contains(key.operation)) want.emplace_back(scoped.at(key.operation));
      EXPECT_EQ(scopes, want) << key_text(key);
    } else if (key == CommandKey{"opener", "open_url"}) {
      // Outside fs, open_url is the one operation with a scope of its own; the rest have a single
      // grant without one.
      EXPECT_EQ(scopes, (std::vector<std::optional<std::uint64_t>>{6})) << key_text(key);
    } else {
      EXPECT_EQ(scopes, (std::vector<std::optional<std::uint64_t>>{std::nullopt})) << key_text(key);
    }
  }
}

TEST(AccessTable, CommandAndGlobalScopes) {
  const auto& s = table().command_scopes;
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(paths(s.at(1).allow), std::vector<std::string>{"$DOCUMENT/Marrowlace/**"});
  EXPECT_EQ(paths(s.at(2).allow), std::vector<std::string>{"$DOCUMENT/Marrowlace/**"});
  EXPECT_EQ(paths(s.at(3).allow), std::vector<std::string>{"$DOCUMENT/Marrowlace"});
  EXPECT_EQ(paths(s.at(4).allow), (std::vector<std::string>{"$DOCUMENT/Marrowlace", "$DOCUMENT/Marrowlace/**"}));
  EXPECT_EQ(paths(s.at(5).allow), std::vector<std::string>{"$DOCUMENT/Marrowlace"});
  ASSERT_EQ(s.at(6).allow.size(), 1u);
  // This entry is keyed by "url" instead of "path", so paths() would throw on it.
  EXPECT_EQ(s.at(6).allow[0].at("url"), std::string(build::kServiceOrigin) + "/*");
  for (const auto& [n, lists] : s) EXPECT_TRUE(lists.deny.empty()) << n;

  ASSERT_EQ(table().global_scopes.size(), 1u);
  const ScopeLists& fs = global_scope(table(), "fs");
  // The repeated pairs are part of the expected value: dropping duplicates or reordering while the
  // scopes are gathered would fail here.
  EXPECT_EQ(paths(fs.allow),
            (std::vector<std::string>{"$APPCONFIG", "$APPCONFIG/**", "$APPCONFIG", "$APPCONFIG/**", "$APPLOCALDATA",
                                      "$APPLOCALDATA/**", "$APPLOCALDATA", "$APPLOCALDATA/**"}));
  // The denied files all lie under $APPLOCALDATA, which the allow list opens as a whole, so these
  // entries are what singles them out.
  EXPECT_EQ(paths(fs.deny), (std::vector<std::string>{
                                "$APPLOCALDATA/file-access.json", "$APPLOCALDATA/.file-access.json.vq-tmp-*",
                                "$APPLOCALDATA/charts-folder.json", "$APPLOCALDATA/.charts-folder.json.vq-tmp-*"}));
  // A plugin without a global scope yields empty lists, not an error.
  EXPECT_TRUE(global_scope(table(), "opener").allow.empty());
}

// Entry names are the command with hyphens for underscores and a prefix, so save_file_atomic has
// allow-save-file-atomic and deny-save-file-atomic. Each fills only its own list, hence twice as
// many entries as commands.
TEST(PermissionCatalogue, TheProgramsManifestHasAnAllowAndADenyEntryPerCommand) {
  const PermissionManifest& app = context().permissions.at(std::string(kAppManifest));
  EXPECT_EQ(app.permissions.size(), 2 * kProgramCommands.size());
  EXPECT_FALSE(app.default_bundle.has_value());
  EXPECT_TRUE(app.bundles.empty());
  const auto& allow = app.permissions.at("allow-save-file-atomic");
  EXPECT_EQ(allow.allow_commands, std::vector<std::string>{"save_file_atomic"});
  EXPECT_TRUE(allow.deny_commands.empty());
  const auto& deny = app.permissions.at("deny-save-file-atomic");
  EXPECT_EQ(deny.deny_commands, std::vector<std::string>{"save_file_atomic"});
  EXPECT_TRUE(deny.allow_commands.empty());
}

// One unknown entry fails the whole call instead of being skipped, whether the plugin is a granted
// one (fs) or not (tray). build_app_context reports such a failure as unresolvable_grant.
TEST(PermissionCatalogue, AnUnknownGrantFailsTheResolution) {
  const auto catalogue = build_permission_catalogue();
  EXPECT_FALSE(resolve_grants(catalogue, {{"fs", "allow-size", std::nullopt}}, {"main"}).ok());
  EXPECT_FALSE(resolve_grants(catalogue, {{"tray", "default", std::nullopt}}, {"main"}).ok());
}

struct JudgeCase {
  const char* name;  // as the channel names it
  Sender sender;
  bool allowed;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JudgeCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << c.name << " from " << c.sender.window << (c.sender.local ? "" : " (remote page)");
}

// Adds nothing to the base class; it only ties the parameter type to the suite name that TEST_P
// and the instantiation share.
class Judge : public testing::TestWithParam<JudgeCase> {};

// A refusal repeats the name just as the channel gave it, with its case and any trailing space,
// and not a normalised key.
TEST_P(Judge, AllowsOnlyGrantedKeysToMainsOwnPages) {
  const JudgeCase& c = GetParam();
  auto verdict = judge(table(), command_key(c.name), c.sender);
  EXPECT_EQ(verdict.ok(), c.allowed) << c.name;
  if (!c.allowed) {
    EXPECT_EQ(verdict.error().message, std::string("Command ") + c.name + " not allowed by ACL");
  }
}

// The first group shows that names must match exactly: other case, a trailing space or an empty
// name is refused. A slash parts plugin from operation, and an operation that is not granted is
// refused even for a plugin that has others, such as fs/size. The last four keep a granted key and
// vary the sender: another window, a remote page in main, and empty labels.
INSTANTIATE_TEST_SUITE_P(
    Keys, Judge,
    testing::Values(JudgeCase{"platform_info", kMain, true}, JudgeCase{"save_file_atomic", kMain, true},
                    JudgeCase{"Platform_Info", kMain, false}, JudgeCase{"PLATFORM_INFO", kMain, false},
                    JudgeCase{"platform_info ", kMain, false}, JudgeCase{"no_such_command", kMain, false},
                    JudgeCase{"", kMain, false}, JudgeCase{"fs/read_file", kMain, true},
                    JudgeCase{"fs/size", kMain, false}, JudgeCase{"dialog/message", kMain, false},
                    JudgeCase{"process/exit", kMain, false}, JudgeCase{"window/close", kMain, false},
                    JudgeCase{"tray/new", kMain, false}, JudgeCase{"app/shell_version", kMain, true},
                    JudgeCase{"opener/open_path", kMain, false}, JudgeCase{"updater/download_and_install", kMain, true},
                    JudgeCase{"platform_info", Sender{"settings", "settings", true}, false},
                    JudgeCase{"platform_info", Sender{"main", "main", false}, false},
                    JudgeCase{"fs/read_file", Sender{"main", "main", false}, false},
                    JudgeCase{"fs/read_file", Sender{"", "", true}, false}));

// All three grants of fs/exists match, but only the one with scope 4 contributes paths. The global
// fs scope is not mixed in; it is read separately through global_scope.
TEST(MatchingGrants, CarryTheirScopes) {
  auto grants = judge(table(), {"fs", "exists"}, kMain);
  ASSERT_TRUE(grants.ok());
  EXPECT_EQ(grants.value().size(), 3u);
  EXPECT_EQ(paths(command_scope(table(), grants.value()).allow),
            (std::vector<std::string>{"$DOCUMENT/Marrowlace", "$DOCUMENT/Marrowlace/**"}));
}

// A pattern without a star must equal the label in full and in case, and a star also matches no
// characters at all.
TEST(LabelMatches, IsAGlobOverTheWholeLabel) {
  EXPECT_TRUE(label_matches("main", "main"));
  EXPECT_FALSE(label_matches("main", "main2"));
  EXPECT_FALSE(label_matches("main", "Main"));
  EXPECT_TRUE(label_matches("pop*", "popup"));
  EXPECT_TRUE(label_matches("*", ""));
}

}  // namespace
}  // namespace marrowlace::config
