#include "files/checked_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>

#include "files/test_folder.h"

namespace marrowlace::files {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;
using testing::write_text;

// resolved_path answers what weakly_canonical answers, through every kind of
// link and missing part a chart path can meet.
TEST(ResolvedPath, AnswersAsWeaklyCanonical) {
  TestFolder root;
  fs::create_directories(root / "real/inner");
  write_text(root / "real/Owl.marrowlace", "owl");
  fs::create_directory_symlink(root / "real", root / "to-real");
  fs::create_symlink(root / "real/Owl.marrowlace", root / "real/link.marrowlace");
  fs::create_symlink(root / "nowhere/Gone.marrowlace", root / "real/dangling.marrowlace");
  fs::create_symlink("inner/../Owl.marrowlace", root / "real/relative.marrowlace");

  const char* const cases[] = {
      "real/Owl.marrowlace",           // an existing file
      "real/New.marrowlace",           // a new name in an existing folder
      "to-real/Owl.marrowlace",        // through a linked folder
      "to-real/New.marrowlace",        // a new name through a linked folder
      "real/link.marrowlace",          // a link to a file
      "real/dangling.marrowlace",      // a link leading nowhere
      "real/relative.marrowlace",      // a relative link through ".."
      "real/inner/../Owl.marrowlace",  // ".." on the way
      "missing/New.marrowlace",        // a missing folder
      "missing/deeper/New.marrowlace",
      "real/Owl.marrowlace/New.marrowlace",  // a file used as a folder
      "real/",
  };
  for (const char* relative : cases) {
    SCOPED_TRACE(relative);
    const fs::path path = root / relative;
    std::error_code error;
    const auto expected = fs::weakly_canonical(path, error);
    const auto resolved = resolved_path(path);
    if (error) {
      EXPECT_FALSE(resolved.has_value());
    } else {
      ASSERT_TRUE(resolved.has_value());
      EXPECT_EQ(*resolved, expected);
    }
  }
}

// A file opened and then replaced by another program's save, or removed, is
// still where it was opened; a file really named "… (deleted)" is not taken
// for the one without the suffix.
TEST(OpenedFilePath, KeepsThePlaceAFileWasOpenedAt) {
  TestFolder root;
  const fs::path owl = fs::canonical(root.path()) / "Owl.marrowlace";
  const fs::path suffixed = owl.string() + " (deleted)";
  write_text(suffixed, "not removed");

  struct Case {
    const char* what;
    std::function<void()> after_open;
  };
  const Case cases[] = {
      {"left alone", [] {}},
      {"replaced by a rename",
       [&] {
         write_text(root / "new.tmp", "new");
         fs::rename(root / "new.tmp", owl);
       }},
      {"removed", [&] { fs::remove(owl); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(owl, "owl");
    UniqueFd fd(::open(owl.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    c.after_open();
    EXPECT_EQ(opened_file_path(fd.get()), owl);
  }

  const auto only_owl = [&](const fs::path& path) { return path == owl; };
  write_text(owl, "owl");
  EXPECT_TRUE(open_checked(owl, O_RDONLY, only_owl));
  EXPECT_FALSE(open_checked(suffixed, O_RDONLY, only_owl));
}

}  // namespace
}  // namespace marrowlace::files
