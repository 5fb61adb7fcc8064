/*
 * Checks the path and address scopes against the access table that build_app_context produces, so
 * a change to the program's grants shows up in the expected results here. The Scopes fixture makes
 * a real folder tree with links, because resolving links needs the file system. Paths are written
 * with short markers that at() expands, and fs_op takes them through judging, scope lookup and the
 * path check. The NUL test needs no tree and uses a scope written by hand, and the address tests
 * go through the same judging for the opener.
 */
#include "config/path_scope.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "config/app_context.h"
#include "config/build_settings.h"

namespace marrowlace::config {
namespace {

namespace fs = std::filesystem;

// Base folders in a fresh temporary folder; "$APPLOCALDATA" holds a link to
// the denied grants file and a link to the folder itself.
class Scopes : public testing::Test {
 protected:
  // Runs once for each suite built on the fixture, which includes PathTable, and so relies on the
  // teardown having removed the previous tree: creating a link that already exists would throw.
  // The process id keeps test programs running side by side apart.
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() / ("vq-scope-" + std::to_string(getpid())));
    fs::create_directories(*root_ / "config");
    fs::create_directories(*root_ / "data");
    fs::create_directories(*root_ / "docs/Marrowlace/sub");
    // The folders have to exist by now, since a stream does not create them. The temporary stream
    // closes at the end of the statement, so the file is complete before the link to it is made.
    std::ofstream(*root_ / "data/file-access.json") << "{}";
    fs::create_symlink(*root_ / "data/file-access.json", *root_ / "data/innocent.json");
    fs::create_symlink(*root_ / "data", *root_ / "data/again");
  }
  static void TearDownTestSuite() {
    // Removes links without following them, so the link from "data/again" back to "data" causes no
    // endless descent.
    fs::remove_all(*root_);
    delete root_;
  }

  // Replaces the first occurrence of each marker, 3 characters long, with the folder's full path:
  // "{L}/a.json" becomes "<root>/data/a.json". Text without markers comes back unchanged, which
  // the rows with relative paths rely on.
  static std::string at(std::string_view templ) {
    std::string out(templ);
    for (auto [var, folder] : {std::pair{"{C}", "config"}, {"{L}", "data"}, {"{D}", "docs"}}) {
      if (const auto i = out.find(var); i != std::string::npos) out.replace(i, 3, (*root_ / folder).string());
    }
    return out;
  }

  static const AccessTable& table() {
    // Built on first use and kept for the whole run. The asset table is empty because these tests
    // use only the access table.
    static const AppContext context = std::move(build_app_context(AssetTable{})).value();
    return context.access_table;
  }
  // The order must follow the fields of BaseFolders: configuration, local data, documents.
  static BaseFolders folders() { return {*root_ / "config", *root_ / "data", *root_ / "docs"}; }

  // The whole chain the file-system plugin runs: judge, then the scopes of
  // the matching grants, then each path.
  static Result<Done, ScopeError> fs_op(const char* op, const std::vector<std::string>& paths,
                                        const PathPatterns& runtime = {}) {
    auto grants = judge(table(), {"fs", op}, {"main", "main", true});
    EXPECT_TRUE(grants.ok()) << op;
    const FsScope scope(global_scope(table(), "fs"), command_scope(table(), grants.value()), folders());
    // The views refer to the strings in `paths`, which outlive the call.
    std::vector<std::string_view> views(paths.begin(), paths.end());
    return scope.check_all(views, runtime);
  }

  static fs::path* root_;
};
fs::path* Scopes::root_ = nullptr;

struct PathCase {
  const char* op;
  const char* path;  // {C} $APPCONFIG, {L} $APPLOCALDATA, {D} $DOCUMENT
  bool allowed;
};
// googletest finds this by the argument's namespace and uses it to show the parameter, so a
// failing row is reported by operation and path.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.op << " " << c.path; }

class PathTable : public Scopes, public testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, FollowsTheGrantedScopes) {
  const PathCase& c = GetParam();
  const std::string path = at(c.path);
  auto checked = fs_op(c.op, {path});
  EXPECT_EQ(checked.ok(), c.allowed) << c.op << " " << path;
  if (!c.allowed) {
    // The message carries the path as it was passed in, not its normalised form, so rows with ".."
    // expect the ".." back.
    EXPECT_EQ(checked.error().message, "forbidden path: " + path);
  }
}

// Most of the files named here do not exist, as patterns are matched on names alone. With a root
// of "/tmp/vq-scope-7", "{C}/../../../etc/passwd" normalises to "/etc/passwd", outside every
// scope. "{L}/sub/file-access.json" is allowed because the deny entry covers that name only
// directly in the folder, while "{L}/again/file-access.json" is refused because its resolved form
// is the denied file.
INSTANTIATE_TEST_SUITE_P(
    Operations, PathTable,
    testing::Values(
        // The default charts folder: read below it, make, test and list it.
        PathCase{"read_file", "{D}/Marrowlace/a.marrowlace", true},
        PathCase{"read_file", "{D}/Marrowlace/sub/a.marrowlace", true},
        PathCase{"stat", "{D}/Marrowlace/sub/a.marrowlace", true},
        PathCase{"write_text_file", "{D}/Marrowlace/a.marrowlace", false},
        PathCase{"remove", "{D}/Marrowlace/a.marrowlace", false}, PathCase{"read_dir", "{D}/Marrowlace", true},
        PathCase{"read_dir", "{D}/Marrowlace/sub", false}, PathCase{"mkdir", "{D}/Marrowlace", true},
        PathCase{"mkdir", "{D}/Marrowlace/sub", false}, PathCase{"exists", "{D}/Marrowlace", true},
        PathCase{"exists", "{D}/Marrowlace/sub/x", true}, PathCase{"read_file", "{D}/Marrowlace", false},
        PathCase{"read_file", "{D}/other.marrowlace", false},
        PathCase{"read_file", "{D}/marrowlace/a.marrowlace", false},
        // The configuration and local-data folders, less the bookkeeping files.
        PathCase{"read_file", "{C}/settings.json", true}, PathCase{"write_text_file", "{C}/deep/er/x.json", true},
        PathCase{"read_dir", "{C}", true}, PathCase{"remove", "{L}/settings.json.tmp", true},
        PathCase{"read_file", "{L}/file-access.json", false},
        PathCase{"write_text_file", "{L}/file-access.json", false}, PathCase{"remove", "{L}/charts-folder.json", false},
        PathCase{"write_file", "{L}/.file-access.json.vq-tmp-1a2b", false},
        PathCase{"write_file", "{L}/.charts-folder.json.vq-tmp-", false},
        PathCase{"read_file", "{L}/sub/file-access.json", true},
        // Normalised before matching: neither ".." nor "." nor "//" gets past.
        PathCase{"read_file", "{L}/sub/../file-access.json", false},
        PathCase{"read_file", "{L}/./file-access.json", false}, PathCase{"read_file", "{L}//file-access.json", false},
        PathCase{"read_file", "{C}/../../../etc/passwd", false},
        // Links are resolved for the deny list.
        PathCase{"read_file", "{L}/innocent.json", false}, PathCase{"read_file", "{L}/again/file-access.json", false},
        PathCase{"read_file", "{L}/again/settings.json", true},
        // Only absolute paths, and never one with a NUL.
        PathCase{"read_file", "settings.json", false}, PathCase{"read_file", "", false},
        PathCase{"read_file", "/etc/passwd", false}));

// The denied file is tried as source and as target, so a check that looked at only one of the two
// paths would fail here. The last case reaches it through the folder link.
TEST_F(Scopes, RenameAndCopyCheckBothPaths) {
  const std::string ok = at("{L}/a.json"), denied = at("{L}/file-access.json");
  for (const char* op : {"rename", "copy_file"}) {
    EXPECT_TRUE(fs_op(op, {ok, at("{L}/b.json")}).ok()) << op;
    auto to_denied = fs_op(op, {ok, denied});
    ASSERT_FALSE(to_denied.ok()) << op;
    EXPECT_EQ(to_denied.error().message, "forbidden path: " + denied);
    EXPECT_FALSE(fs_op(op, {denied, ok}).ok()) << op;
    EXPECT_FALSE(fs_op(op, {ok, at("{L}/again/file-access.json")}).ok()) << op;
  }
}

// The first run-time list allows removing below "sub", while a chart directly in "Marrowlace"
// stays refused because neither the list nor the grants for "remove" cover it. Naming the denied
// file itself as a run-time allow does not open it, and a run-time deny in turn closes a file that
// the grants allow.
TEST_F(Scopes, TheRunTimeScopeWidensButNeverOpensADeniedFile) {
  const PathPatterns runtime{{at("{D}/Marrowlace/sub/**"), at("{L}/**")}, {}};
  EXPECT_TRUE(fs_op("remove", {at("{D}/Marrowlace/sub/a.marrowlace")}, runtime).ok());
  EXPECT_FALSE(fs_op("remove", {at("{D}/Marrowlace/a.marrowlace")}, runtime).ok());
  EXPECT_FALSE(fs_op("read_file", {at("{L}/file-access.json")}, {{at("{L}/file-access.json")}, {}}).ok());
  EXPECT_FALSE(fs_op("read_file", {at("{C}/settings.json")}, {{}, {at("{C}/*")}}).ok());
}

TEST_F(Scopes, DeniesIsTheDenyStepAlone) {
  // The command scope is left empty because `denies` reads only deny patterns, here the global
  // ones and those of the run-time list.
  const FsScope scope(global_scope(table(), "fs"), {}, folders());
  const PathPatterns runtime{{at("{D}/**")}, {at("{C}/secret")}};
  // "/etc/passwd" counts as not denied although no allow pattern covers it: `denies` reports the
  // deny step and is no permission. "relative" counts as denied because it cannot be judged.
  for (auto [path, denied] : {std::pair{"{L}/file-access.json", true},
                              {"{L}/innocent.json", true},
                              {"{L}/sub/../charts-folder.json", true},
                              {"{C}/secret", true},
                              {"relative", true},
                              {"{L}/settings.json", false},
                              {"{D}/a.marrowlace", false},
                              {"/etc/passwd", false}}) {
    EXPECT_EQ(scope.denies(at(path), runtime), denied) << path;
  }
}

TEST(NulInPath, IsRefused) {
  const FsScope scope({{nlohmann::json{{"path", "$APPCONFIG/**"}}}, {}}, {}, {"/cfg", "/data", "/docs"});
  EXPECT_TRUE(scope.check("/cfg/a", {}).ok());
  // The explicit length of 8 keeps the NUL and the slash after it in the view. Built from the bare
  // literal, the view would end at the NUL and equal the allowed "/cfg/a".
  EXPECT_FALSE(scope.check(std::string_view("/cfg/a\0/b", 8), {}).ok());
}

struct UrlCase {
  std::string url;
  bool allowed;
};
// Prints the address quoted and escaped, so the empty one and the one with a line break can be
// read in a failure report.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << testing::PrintToString(c.url); }

class OpenUrl : public testing::TestWithParam<UrlCase> {};

// Takes the command scope from the grants for "open_url", so the rows test the configured address
// patterns together with check_open_url.
TEST_P(OpenUrl, OnlyAddressesUnderTheServiceOrigin) {
  static const AppContext context = std::move(build_app_context(AssetTable{})).value();
  auto grants = judge(context.access_table, {"opener", "open_url"}, {"main", "main", true});
  ASSERT_TRUE(grants.ok());
  auto checked = check_open_url(command_scope(context.access_table, grants.value()), GetParam().url);
  EXPECT_EQ(checked.ok(), GetParam().allowed) << GetParam().url;
  if (!checked.ok()) {
    EXPECT_EQ(checked.error().message, "Not allowed to open url " + GetParam().url);
  }
}

const std::string kOrigin = build::kServiceOrigin;

// The slash after the origin is what decides: the bare origin is refused, and so are
// ".evil.example/" and "@evil.example/", which continue the text of the origin but lead to another
// host. An origin further inside an address does not count, because the pattern has to match from
// the start. The space and the line break are refused by the character test before any pattern is
// tried.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrl,
    testing::Values(UrlCase{kOrigin + "/help", true}, UrlCase{kOrigin + "/help/a/b?q=x#y", true},
                    UrlCase{kOrigin + "/", true}, UrlCase{kOrigin, false}, UrlCase{kOrigin + ".evil.example/", false},
                    UrlCase{kOrigin + "@evil.example/", false}, UrlCase{"https://evil.example/" + kOrigin + "/", false},
                    UrlCase{"mailto:help@example.com", false}, UrlCase{"tel:+100", false},
                    UrlCase{kOrigin + "/a b", false}, UrlCase{kOrigin + "/a\nb", false}, UrlCase{"", false}));

}  // namespace
}  // namespace marrowlace::config
