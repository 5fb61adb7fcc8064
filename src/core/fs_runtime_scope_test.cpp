/*
 * Checks the run-time scope against real folders and links in a temporary folder. Each test grants
 * some files or folders and then asks which paths are allowed or forbidden. Together they cover
 * how far a grant reaches, that deny patterns win, how links are treated, which paths are refused,
 * and additions from several threads.
 */
#include "core/fs_runtime_scope.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "config/app_context.h"
#include "files/test_folder.h"

namespace marrowlace::core {
namespace {

namespace fs = std::filesystem;
using files::testing::TestFolder;
using files::testing::write_text;

// The program's global lists of the file-system plugin over base folders in
// a temporary folder: "config", "data" (with the denied grants file) and
// "docs"; "picked" and "chosen" stand for a file's folder and a charts
// folder outside them.
class RuntimeScope : public testing::Test {
 protected:
  RuntimeScope() {
    for (const char* folder : {"config", "data", "docs", "picked", "chosen/sub", "chosen2", "real"}) {
      fs::create_directories(root / folder);
    }
    write_text(root / "data/file-access.json", "[]");
  }

  static const config::ScopeLists& global() {
    // Built on the first call and then shared, since the lists do not depend on a test's own
    // folder.
    static const config::AppContext context = std::move(config::build_app_context(config::AssetTable{})).value();
    return config::global_scope(context.access_table, "fs");
  }

  TestFolder root;
  // The initialiser reads root, so root must stay declared above scope.
  FsRuntimeScope scope{global(), {root / "config", root / "data", root / "docs"}};
};

// Allowed and forbidden are separate answers: a path that nobody granted is false for both, and
// forbidden is true only where a deny pattern matches.
struct Expected {
  const char* path;  // below the test folder
  bool allowed;
  bool forbidden;
};

TEST_F(RuntimeScope, GrantsExactlyTheFileAndTheFolderWithItsDirectEntries) {
  ASSERT_TRUE(scope.allow_file(root / "picked/a.marrowlace").ok());
  ASSERT_TRUE(scope.allow_folder(root / "chosen").ok());
  // Granting the link adds the link and the folder behind it, which is why entries of both link
  // and real are allowed in the table below.
  fs::create_directory_symlink(root / "real", root / "link");
  ASSERT_TRUE(scope.allow_folder(root / "link").ok());
  for (const Expected& e : {
           Expected{"picked/a.marrowlace", true, false},
           {"picked/b.marrowlace", false, false},  // a sibling
           {"picked", false, false},
           {"picked/a.marrowlace/x", false, false},
           {"chosen", true, false},
           {"chosen/x.marrowlace", true, false},
           {"chosen/sub", true, false},
           {"chosen/sub/x.marrowlace", false, false},  // a subfolder's entry
           {"chosen/sub/../x.marrowlace", true, false},
           {"chosen/../picked/b.marrowlace", false, false},
           {"chosen2/x.marrowlace", false, false},
           {"link/x.marrowlace", true, false},
           {"real/x.marrowlace", true, false},  // the folder behind the link
           {"data/settings.json", true, false},
           {"docs/x.marrowlace", false, false},
           {"data/file-access.json", false, true},
       }) {
    EXPECT_EQ(scope.is_allowed(root / e.path), e.allowed) << e.path;
    EXPECT_EQ(scope.is_forbidden(root / e.path), e.forbidden) << e.path;
  }
}

TEST_F(RuntimeScope, TheAccessTablesDenyPatternsBeatEveryAddition) {
  // Granting a denied path is no error. The addition is stored, and the deny pattern wins later,
  // when the path is checked.
  ASSERT_TRUE(scope.allow_file(root / "data/file-access.json").ok());
  ASSERT_TRUE(scope.allow_folder(root / "data").ok());
  ASSERT_TRUE(scope.allow_folder(root / "chosen").ok());
  // A link planted in a granted folder, and one granted itself.
  fs::create_symlink(root / "data/file-access.json", root / "chosen/innocent.marrowlace");
  // Placed outside the denied folder, so the refusal has to come from where the link leads and not
  // from its own path.
  fs::create_symlink(root / "data/file-access.json", root / "picked/opened.marrowlace");
  ASSERT_TRUE(scope.allow_file(root / "picked/opened.marrowlace").ok());
  for (const char* path : {"data/file-access.json", "data/.file-access.json.vq-tmp-1", "chosen/innocent.marrowlace",
                           "picked/opened.marrowlace", "data/../data/charts-folder.json"}) {
    // Two of these names were never created on disk, so the deny patterns have to match by path
    // alone.
    EXPECT_FALSE(scope.is_allowed(root / path)) << path;
    EXPECT_TRUE(scope.is_forbidden(root / path)) << path;
  }
}

TEST_F(RuntimeScope, AGrantedFileThatIsALinkGrantsNothingItLeadsTo) {
  write_text(root / "real/secret.marrowlace", "secret");
  fs::create_symlink(root / "real/secret.marrowlace", root / "picked/swapped.marrowlace");
  fs::create_directory_symlink(root / "picked", root / "picked-link");
  // Only the link's own path is added, because add resolves the parent folder and puts the file
  // name back unresolved.
  ASSERT_TRUE(scope.allow_file(root / "picked/swapped.marrowlace").ok());
  // Here the folder is the link, so two patterns are added: picked-link/via.marrowlace and
  // picked/via.marrowlace. The file itself need not exist.
  ASSERT_TRUE(scope.allow_file(root / "picked-link/via.marrowlace").ok());
  EXPECT_FALSE(scope.is_allowed(root / "real/secret.marrowlace"));
  // A link among the folders is still followed: the same file by its real path.
  EXPECT_TRUE(scope.is_allowed(root / "picked/via.marrowlace"));
}

TEST_F(RuntimeScope, RefusesPathsThatMakeNoExactPattern) {
  // One relative path, one wildcard in the file name and one in a folder name.
  for (const fs::path& path : {fs::path("picked/a.marrowlace"), root / "picked/*.marrowlace", root / "pick*"}) {
    auto file = scope.allow_file(path);
    ASSERT_FALSE(file.ok()) << path;
    EXPECT_EQ(file.error().code, files::ScopeError::unusablePath);
    EXPECT_FALSE(scope.allow_folder(path).ok()) << path;
  }
  EXPECT_FALSE(scope.is_allowed(root / "picked/b.marrowlace"));
  EXPECT_FALSE(scope.is_allowed(root / "picked/*.marrowlace"));
}

TEST_F(RuntimeScope, ConcurrentAdditionsAreAllKept) {
  // Eight threads with 25 rounds each add 200 files and 200 folders. The names join thread and
  // round, such as 3-7, so no two additions are the same and a lost one shows up.
  constexpr int kThreads = 8, kEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop goes on changing its own copy while
    // the thread runs.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        (void)scope.allow_file(root / "picked" / (name + ".marrowlace"));
        (void)scope.allow_folder(root / "chosen" / name);
        (void)scope.is_allowed(root / "picked" / (name + ".marrowlace"));
      }
    });
  }
  // Every thread has to finish before the results are read, or a late addition would look like a
  // lost one.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i) {
      const std::string name = std::to_string(t) + "-" + std::to_string(i);
      EXPECT_TRUE(scope.is_allowed(root / "picked" / (name + ".marrowlace"))) << name;
      // A file inside the folder is asked for, so this also shows that the entry pattern was kept.
      EXPECT_TRUE(scope.is_allowed(root / "chosen" / name / "x.marrowlace")) << name;
    }
  }
}

}  // namespace
}  // namespace marrowlace::core
