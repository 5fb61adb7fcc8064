/*
 * Checks on real files that a placeholder blocks its name, goes away on request, and leaves alone
 * whatever else has taken the name. Each test works in its own TestFolder.
 */
#include "files/placeholder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "files/test_folder.h"

namespace marrowlace::files {
namespace {

using testing::read_text;
using testing::TestFolder;
using testing::write_text;

TEST(Placeholder, HoldsANameAndGoesAwayWhileUnchanged) {
  TestFolder folder;
  auto held = Placeholder::create(folder / "New.marrowlace");
  ASSERT_TRUE(held.ok());
  EXPECT_EQ(std::filesystem::file_size(folder / "New.marrowlace"), 0u);
  // The name is taken now, even though the file under it is empty.
  EXPECT_EQ(Placeholder::create(folder / "New.marrowlace").error().code.value(), EEXIST);
  held.value().remove_if_unchanged(folder / "New.marrowlace");
  EXPECT_TRUE(folder.names().empty());
}

TEST(Placeholder, AFileAnotherWriterPutUnderTheNameStays) {
  TestFolder folder;
  auto held = Placeholder::create(folder / "New.marrowlace");
  ASSERT_TRUE(held.ok());
  write_text(folder / "theirs", "their chart");
  // Both files exist before the rename, so theirs has a different inode from the placeholder, and
  // the comparison must fail.
  std::filesystem::rename(folder / "theirs", folder / "New.marrowlace");
  held.value().remove_if_unchanged(folder / "New.marrowlace");
  EXPECT_EQ(read_text(folder / "New.marrowlace"), "their chart");
}

TEST(Placeholder, NeverFollowsALink) {
  TestFolder folder;
  // The link dangles on purpose: an open that followed it would create missing-target.
  std::filesystem::create_symlink(folder / "missing-target", folder / "New.marrowlace");
  EXPECT_EQ(Placeholder::create(folder / "New.marrowlace").error().code.value(), EEXIST);
  EXPECT_FALSE(std::filesystem::exists(folder / "missing-target"));
}

}  // namespace
}  // namespace marrowlace::files
