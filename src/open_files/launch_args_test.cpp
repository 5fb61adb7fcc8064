/*
 * Checks which arguments become files and which files may be granted. URL and scheme rules are
 * tested on text alone; the `FilesInArgs` tests work on a real temporary folder holding files, a
 * folder and links to both. Listing and granting are tested apart because a listed file need not
 * be grantable.
 */
#include "open_files/launch_args.h"

#include <gtest/gtest.h>

#include "files/test_folder.h"

namespace marrowlace {
namespace {

namespace fs = std::filesystem;
using files::testing::TestFolder;
using files::testing::write_text;

struct UrlCase {
  const char* url;
  const char* path;  // null: not a local file URL
};

// GoogleTest finds this by the argument's namespace, so it must stay beside `UrlCase`. Without it
// a case would be printed as raw bytes, which are only pointer values.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class FileUrlToPath : public ::testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlToPath, GivesThePosixPathOrNothing) {
  const auto got = file_url_to_path(GetParam().url);
  if (GetParam().path) {
    ASSERT_TRUE(got.has_value()) << GetParam().url;
    // Compares strings, since comparing paths would treat repeated slashes as equal and hide a
    // difference in spelling.
    EXPECT_EQ(got->string(), GetParam().path);
  } else {
    EXPECT_FALSE(got.has_value()) << got->string();
  }
}

// Each row is a test of its own. In "/home/a/./b/../x.png" the "." vanishes and ".." removes b,
// which leaves "/home/a/x.png". "file:/home/a/x.png" gives nothing because the two slashes after
// the colon are required.
INSTANTIATE_TEST_SUITE_P(
    Table, FileUrlToPath,
    ::testing::Values(UrlCase{"file:///home/a/x.marrowlace", "/home/a/x.marrowlace"},
                      UrlCase{"FILE:///home/a/x.marrowlace", "/home/a/x.marrowlace"},
                      UrlCase{"file://localhost/home/a/x.marrowlace", "/home/a/x.marrowlace"},
                      UrlCase{"file://LocalHost/home/a/x.marrowlace", "/home/a/x.marrowlace"},
                      UrlCase{"file:///home/a/My%20Charts/%C3%A9t%C3%A9.marrowlace",
                              "/home/a/My Charts/été.marrowlace"},
                      UrlCase{"file:///home/a/./b/../x.png?size=2#top", "/home/a/x.png"},
                      UrlCase{"file:///home/%2e%2E/etc/x.png", "/etc/x.png"}, UrlCase{"file:///../../x.png", "/x.png"},
                      UrlCase{"file:///home\\a\\x.png", "/home/a/x.png"}, UrlCase{"file://", "/"},
                      // The forms a Windows desktop hands over: a drive is only a folder
                      // name here, and a network share is not a local file.
                      UrlCase{"file:///C:/My%20Charts/a.marrowlace", "/C:/My Charts/a.marrowlace"},
                      UrlCase{"file://localhost/C:/My%20Charts/a.marrowlace", "/C:/My Charts/a.marrowlace"},
                      UrlCase{"file://server/share/a.marrowlace", nullptr},
                      // Decoding may not add a folder level, end the name early or
                      // produce text that is not UTF-8.
                      UrlCase{"file:///home/a%2Fb.png", nullptr}, UrlCase{"file:///home/a%00.png", nullptr},
                      UrlCase{"file:///home/%FF.png", nullptr}, UrlCase{"file:/home/a/x.png", nullptr},
                      UrlCase{"marrowlace:open?chart=7", nullptr}, UrlCase{"https://example.com/a.png", nullptr},
                      UrlCase{"file:", nullptr}, UrlCase{"", nullptr}));

TEST(HasUrlScheme, SchemesOfTwoOrMoreCharacters) {
  // "ab:" is the shortest text accepted: two characters of scheme and nothing after the colon.
  for (const char* link : {"marrowlace:open", "https://example.com", "web+x:y", "a1.b-c:z", "ab:"}) {
    EXPECT_TRUE(has_url_scheme(link)) << link;
  }
  // Each entry breaks one rule: a colon too early, none at all, a first character that is no
  // letter, or a space inside the scheme.
  for (const char* path : {"C:\\charts\\a.marrowlace", "a.marrowlace", "/x:y.png", "1a:b", "a b:c", ":x", ""}) {
    EXPECT_FALSE(has_url_scheme(path)) << path;
  }
}

class FilesInArgs : public ::testing::Test {
 protected:
  // The folder and the link to it carry a chart's extension on purpose, so a check by name alone
  // would let them through.
  FilesInArgs() {
    write_text(folder / "a.marrowlace", "chart");
    write_text(folder / "b c.png", "picture");
    fs::create_directories(folder / "charts.marrowlace");
    fs::create_symlink(folder / "a.marrowlace", folder / "link.marrowlace");
    fs::create_symlink(folder / "charts.marrowlace", folder / "folder-link.marrowlace");
  }
  std::string at(const char* name) const { return (folder / name).string(); }
  // Constructed before the constructor's body runs, so the files above can be made in it.
  TestFolder folder;
};

TEST_F(FilesInArgs, TakesExistingFilesInOrderOnce) {
  // The padded "b c.png" comes first and its URL form near the end adds nothing. Three spellings
  // of a.marrowlace normalise to one path. The last argument names a real file, but its leading
  // "-" makes it an option.
  const auto files = files_in_args(
      {"--verbose", "-", "", "   ", " \u00a0b c.png\t", "a.marrowlace", "./a.marrowlace", at("a.marrowlace"),
       "missing.marrowlace", "charts.marrowlace", "folder-link.marrowlace", "link.marrowlace",
       "marrowlace:open?chart=7", "file://" + at("b%20c.png"), "-" + at("a.marrowlace")},
      folder.path());
  // The link stays beside its target, because duplicates are found by path and not by the file
  // behind them.
  EXPECT_EQ(files, (std::vector<fs::path>{folder / "b c.png", folder / "a.marrowlace", folder / "link.marrowlace"}));
}

TEST_F(FilesInArgs, RelativePathsNeedAWorkingFolder) {
  // An empty working folder drops the relative name, while the absolute one below still works.
  EXPECT_TRUE(files_in_args({"a.marrowlace"}, {}).empty());
  EXPECT_EQ(files_in_args({at("a.marrowlace")}, {}), (std::vector<fs::path>{folder / "a.marrowlace"}));
  fs::create_directories(folder / "sub");
  // ".." is resolved against the given folder, so the result equals the plain path and holds no
  // "sub/..".
  EXPECT_EQ(files_in_args({"../a.marrowlace"}, folder / "sub"), (std::vector<fs::path>{folder / "a.marrowlace"}));
}

TEST_F(FilesInArgs, OnlyOpenableRegularFilesAreGranted) {
  write_text(folder / "UPPER.PNG", "picture");
  write_text(folder / "run.sh", "#!/bin/sh");
  write_text(folder / "secret", "key");
  // A fitting name over an unfitting target; the next link is the reverse. Together they show that
  // neither name is enough alone.
  fs::create_symlink(folder / "secret", folder / "disguised.marrowlace");
  fs::create_symlink(folder / "a.marrowlace", folder / "named-wrong.sh");

  // UPPER.PNG passes because extensions are compared without regard to case.
  for (const char* name : {"a.marrowlace", "UPPER.PNG", "b c.png", "link.marrowlace"}) {
    EXPECT_TRUE(may_grant_open_file(folder / name)) << name;
  }
  for (const char* name : {"run.sh", "disguised.marrowlace", "named-wrong.sh", "charts.marrowlace",
                           "folder-link.marrowlace", "missing.marrowlace"}) {
    EXPECT_FALSE(may_grant_open_file(folder / name)) << name;
  }
}

}  // namespace
}  // namespace marrowlace
