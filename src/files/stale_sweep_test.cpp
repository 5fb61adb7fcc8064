/*
 * Checks the sweeps that delete leftover files: empty chart files past a certain age, and
 * temporary files whose writing process has ended. A sweep test builds files with chosen ages
 * relative to the fixture's `now`, passes that same `now` to the sweep, then compares the returned
 * count with what is left on disk. Files that must survive sit beside those that must go, so
 * deleting too much fails as surely as deleting too little. Ended writers come from
 * `ended_process`, the live one is the test's own process.
 */
#include "files/stale_sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "files/test_folder.h"
#include "files/unique_fd.h"

namespace marrowlace::files {
namespace {

using namespace std::chrono_literals;
using testing::TestFolder;
using testing::write_text;

// `now` is read once per test and handed to the sweeps, so ages are exact and nothing has to
// sleep. Moving `now` after `make` changes the age of files already made.
class StaleSweep : public ::testing::Test {
 protected:
  // A file last written `age` before the pass's `now`.
  void make(const std::filesystem::path& path, std::chrono::seconds age, std::string_view content = "") {
    write_text(path, content);
    const auto when = std::chrono::file_clock::from_sys(now - age);
    // Must follow the write, which stamps the current time. The cast is there because a finer
    // clock duration does not convert implicitly to a coarser one.
    std::filesystem::last_write_time(path,
                                     std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(when));
  }
  std::size_t sweep() { return remove_stale_empty_files(folder.path(), "marrowlace", now, kStaleEmptyFileAge); }

  TestFolder folder;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
};

// The two that go are 120 s and 61 s old, the second showing that the extension also matches in
// capitals. The others each miss a condition: too young, not empty, another extension, in a
// subfolder, a folder, or a link.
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
  // The age becomes 59 s, which is not enough, and 60 s after the next step, which is.
  now += 59s;
  EXPECT_EQ(sweep(), 0u);
  now += 1s;
  EXPECT_EQ(sweep(), 1u);
}

TEST_F(StaleSweep, AFileWrittenAfterTheStartOfThePassStays) {
  make(folder / "Future.marrowlace", 0s);
  // Puts the file's time 600 s ahead of the pass; a negative age must not count as old.
  now -= 600s;
  EXPECT_EQ(sweep(), 0u);
}

TEST_F(StaleSweep, AFolderThatCannotBeListedDeletesNothing) {
  EXPECT_EQ(remove_stale_empty_files(folder / "missing", "marrowlace", now, kStaleEmptyFileAge), 0u);
}

// A process id that surely ran and is gone: a child that already ended.
long ended_process() {
  const pid_t child = ::fork();
  // `_exit` skips exit handlers and stdio flushing, so the child cannot print buffered test output
  // a second time. The wait then reaps it, since an unreaped child still occupies its process id.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(TempFileWriter, ReadsTheWriterFromTheAtomicWritersNamesOnly) {
  // The number after the last marker counts, so the third name gives 9 and not 1. Rejected ids are
  // empty, not all digits, or 0; the counter must be present and end the name.
  const std::pair<const char*, std::optional<long>> names[] = {
      {".Owl.marrowlace.vq-tmp-4312-0", 4312},
      {".a.json.vq-tmp-77-15", 77},
      {".x.vq-tmp-1-2.vq-tmp-9-3", 9},
      {"Owl.marrowlace.vq-tmp-4312-0", std::nullopt},  // no leading dot
      {"..vq-tmp-4312-0", std::nullopt},               // no name
      {".Owl.marrowlace.vq-tmp-4312-", std::nullopt},
      {".Owl.marrowlace.vq-tmp--0", std::nullopt},
      {".Owl.marrowlace.vq-tmp-43a2-0", std::nullopt},
      {".Owl.marrowlace.vq-tmp-0-0", std::nullopt},
      {".Owl.marrowlace.vq-tmp-4312-0.bak", std::nullopt},
      {".Owl.marrowlace", std::nullopt},
  };
  for (const auto& [name, writer] : names) EXPECT_EQ(temp_file_writer(name), writer) << name;
}

TEST_F(StaleSweep, RemovesOnlyOldTemporaryFilesOfWritersThatEnded) {
  const std::string dead = std::to_string(ended_process());
  const std::string alive = std::to_string(::getpid());
  const std::string gone = ".Owl.marrowlace.vq-tmp-" + dead + "-0";
  // Unlike the sweep for empty files, this one must remove a file that has content.
  make(folder / gone, 120s, "partial chart");
  make(folder / (".Owl.marrowlace.vq-tmp-" + dead + "-1"), 10s, "still young");
  make(folder / (".Owl.marrowlace.vq-tmp-" + alive + "-2"), 600s, "a live writer's");
  make(folder / ("Owl.marrowlace.vq-tmp-" + dead + "-3"), 600s, "not our pattern");
  make(folder / "Owl.marrowlace", 600s, "the chart");
  make(folder / "target", 600s);
  std::filesystem::create_symlink(folder / "target", folder / (".Link.marrowlace.vq-tmp-" + dead + "-4"));
  std::filesystem::create_directories(folder / (".Dir.marrowlace.vq-tmp-" + dead + "-5"));

  const files::UniqueFd fd(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  EXPECT_EQ(remove_dead_writers_files(fd.get(), now, kStaleTempFileAge), 1u);
  const auto left = folder.names();
  EXPECT_EQ(std::count(left.begin(), left.end(), gone), 0);
  // Eight entries were made and one goes. The young file, the live writer's, the name without a
  // leading dot, the chart, the link, its target and the folder stay.
  EXPECT_EQ(left.size(), 7u);
}

// Settings and store files are written atomically into the configuration
// and local-data trees, at any depth: a killed writer's file goes from each
// folder of the tree, never through a link to a folder elsewhere.
TEST_F(StaleSweep, TreesAreSweptAtEveryLevelWithoutFollowingLinks) {
  const std::string dead = std::to_string(ended_process());
  const auto config = folder / "config";
  const auto outside = folder / "outside";
  std::filesystem::create_directories(config / "stores" / "fonts");
  std::filesystem::create_directories(outside);
  const std::string settings = ".settings.json.vq-tmp-" + dead + "-0";
  make(config / settings, 120s, "{\"theme\"");
  make(config / "settings.json", 120s, "{}");
  make(config / "stores" / "fonts" / (".index.json.vq-tmp-" + dead + "-1"), 120s, "[");
  make(outside / (".kept.json.vq-tmp-" + dead + "-2"), 120s, "not ours");
  std::filesystem::create_directory_symlink(outside, config / "stores" / "elsewhere");

  // The two are the file in `config` itself and the one two levels down in `stores/fonts`.
  EXPECT_EQ(remove_dead_writers_files_below(config, now, kStaleTempFileAge), 2u);
  EXPECT_EQ(folder.names(config), (std::vector<std::string>{"settings.json", "stores"}));
  EXPECT_TRUE(folder.names(config / "stores" / "fonts").empty());
  EXPECT_EQ(folder.names(outside).size(), 1u);
  EXPECT_EQ(remove_dead_writers_files_below(folder / "missing", now, kStaleTempFileAge), 0u);
}

}  // namespace
}  // namespace marrowlace::files
