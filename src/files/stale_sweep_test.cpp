#include "files/stale_sweep.h"

#include <gtest/gtest.h>

#include "files/test_folder.h"

namespace marrowlace::files {
namespace {

using namespace std::chrono_literals;
using testing::TestFolder;
using testing::write_text;

class StaleSweep : public ::testing::Test {
 protected:
  // A file last written `age` before the pass's `now`.
  void make(const std::filesystem::path& path, std::chrono::seconds age, std::string_view content = "") {
    write_text(path, content);
    const auto when = std::chrono::file_clock::from_sys(now - age);
    std::filesystem::last_write_time(path,
                                     std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(when));
  }
  std::size_t sweep() { return remove_stale_empty_files(folder.path(), "marrowlace", now, kStaleEmptyFileAge); }

  TestFolder folder;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

TEST_F(StaleSweep, DeletesOnlyOldEmptyChartFilesDirectlyInTheFolder) {
  make(folder / "Sketch.marrowlace", 120s);
  make(folder / "UPPER.MARROWLACE", 61s);
  make(folder / "Fresh.marrowlace", 10s);
  make(folder / "Full.marrowlace", 600s, "chart");
  make(folder / "Sketch.png", 600s);
  std::filesystem::create_directories(folder / "Sub");
  make(folder / "Sub" / "Old.marrowlace", 600s);
  std::filesystem::create_directories(folder / "Folder.marrowlace");
  make(folder / "target", 600s);
  std::filesystem::create_symlink(folder / "target", folder / "Link.marrowlace");

  EXPECT_EQ(sweep(), 2u);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"Folder.marrowlace", "Fresh.marrowlace", "Full.marrowlace",
                                                      "Link.marrowlace", "Sketch.png", "Sub", "target"}));
  EXPECT_TRUE(std::filesystem::exists(folder / "Sub" / "Old.marrowlace"));
}

TEST_F(StaleSweep, TheAgeIsMeasuredFromTheStartOfThePass) {
  make(folder / "Edge.marrowlace", 0s);
  now += 59s;
  EXPECT_EQ(sweep(), 0u);
  now += 1s;
  EXPECT_EQ(sweep(), 1u);
}

TEST_F(StaleSweep, AFileWrittenAfterTheStartOfThePassStays) {
  make(folder / "Future.marrowlace", 0s);
  now -= 600s;
  EXPECT_EQ(sweep(), 0u);
}

TEST_F(StaleSweep, AFolderThatCannotBeListedDeletesNothing) {
  EXPECT_EQ(remove_stale_empty_files(folder / "missing", "marrowlace", now, kStaleEmptyFileAge), 0u);
}

}  // namespace
}  // namespace marrowlace::files
