/*
 * Exercises the remembered chart list through its real record file inside a temporary folder. Some
 * tests go through remember_file_access or add_file_grants and then inspect the JSON; others write
 * the record by hand to control what reading and restoring see. The list scope from the fixture
 * records what was allowed and can be told to refuse.
 */
#include "files/file_grants.h"

#include <gtest/gtest.h>

#include <thread>

#include "files/charts_folder.h"
#include "files/files_fixture.h"

namespace marrowlace::files {
namespace {

using namespace testing;

// Charts are placed in the default charts folder, where remember_file_access accepts them without
// a grant from the scope. The stored helper parses the file itself, so it shows what was written,
// not what read_file_grants would filter.
class FileGrants : public FilesFixture {
 protected:
  std::string chart(int n) const { return (default_folder() / ("c" + std::to_string(n) + ".marrowlace")).string(); }
  nlohmann::json stored() const { return nlohmann::json::parse(read_text(data() / kFileGrantsRecord)); }
};

TEST_F(FileGrants, RemembersOnlyAllowedChartPathsInTheGivenOrder) {
  // The middle path has the right extension but lies outside the charts folder, and the test
  // grants it nothing.
  const auto answer = remember_file_access(context, {chart(1), "/elsewhere/x.marrowlace", chart(2)});
  EXPECT_EQ(answer, (std::vector<std::string>{chart(1), chart(2)}));
  EXPECT_EQ(stored(), nlohmann::json({chart(1), chart(2)}));
  // Holds only while the temporary folder's path has no space in it, as the paths are part of the
  // text.
  EXPECT_EQ(read_text(data() / kFileGrantsRecord).find(' '), std::string::npos);  // compact
}

TEST_F(FileGrants, ANewPathGoesFirstAndAKnownOneMovesThereWithoutRepeating) {
  remember_file_access(context, {chart(1), chart(2), chart(3)});
  remember_file_access(context, {chart(3)});
  EXPECT_EQ(stored(), nlohmann::json({chart(3), chart(1), chart(2)}));
}

// The second call gathers 401 new paths plus the older c9999, 402 in all. The cut to 400 drops
// c400 and c9999, leaving c399 last.
TEST_F(FileGrants, KeepsTheFirstFourHundred) {
  remember_file_access(context, {chart(9999)});
  std::vector<std::string> many;
  for (int i = 0; i < 401; ++i) many.push_back(chart(i));
  remember_file_access(context, many);
  const auto grants = read_file_grants(context.places);
  ASSERT_EQ(grants.size(), kMaxFileGrants);
  EXPECT_EQ(grants.front(), chart(0));
  EXPECT_EQ(grants.back(), chart(399));
}

TEST_F(FileGrants, ForgettingComparesPathsExactlyAndRewritesOnlyOnChange) {
  remember_file_access(context, {chart(1), chart(2)});
  const auto before = std::filesystem::last_write_time(data() / kFileGrantsRecord);
  std::string other_case = chart(1);
  other_case.replace(other_case.size() - 12, 2, "C1");
  forget_file_access(context, {other_case});
  EXPECT_EQ(std::filesystem::last_write_time(data() / kFileGrantsRecord), before);
  // One entry matches, so the removal count is 1 and the record is written again with the other.
  forget_file_access(context, {chart(1)});
  EXPECT_EQ(stored(), nlohmann::json({chart(2)}));
}

// The first record loses three entries singly: a relative path, one with a ".." component and one
// with another extension. The extension check ignores case, so the first entry stays.
TEST_F(FileGrants, ReadingDropsEntriesThatAreNotPlainAbsoluteChartPaths) {
  std::filesystem::create_directories(data());
  write_text(data() / kFileGrantsRecord,
             nlohmann::json({"/a/ok.MARROWLACE", "rel/x.marrowlace", "/a/../x.marrowlace", "/a/x.png"}).dump());
  EXPECT_EQ(read_file_grants(context.places), std::vector<std::filesystem::path>{"/a/ok.MARROWLACE"});
  // Each of these empties the whole result: a number among the entries despite a valid first one,
  // an object instead of an array, and text after the end of the JSON.
  for (const char* damaged : {R"(["/a/x.marrowlace", 3])", R"({"a":1})", R"(["/a/x.marrowlace"] x)"}) {
    write_text(data() / kFileGrantsRecord, damaged);
    EXPECT_TRUE(read_file_grants(context.places).empty()) << damaged;
  }
}

// The numbers t * 100 + i never collide, so 4 threads with 10 charts each must leave 40 entries,
// well below the cap. Without the lock around read and write, two threads could start from the
// same list and the later write would drop the other's chart.
TEST_F(FileGrants, UpdatesFromSeveralThreadsAreNotLost) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) add_file_grants(context, {chart(t * 100 + i)});
    });
  }
  // Every thread must finish before the record is read, and a joinable std::thread that is
  // destroyed ends the program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(read_file_grants(context.places).size(), 40u);
}

TEST_F(FileGrants, RestoringAllowsTheChosenFolderAndEveryRememberedChart) {
  std::filesystem::create_directories(data());
  write_text(data() / kChartsFolderRecord, nlohmann::json((root / "Mine").string()).dump());
  write_text(data() / kFileGrantsRecord, nlohmann::json({"/a/one.marrowlace", "/b/two.marrowlace"}).dump());
  restore_file_grants(context);
  EXPECT_EQ(scope->folders, std::vector<std::filesystem::path>{root / "Mine"});
  EXPECT_EQ(scope->files, (std::vector<std::filesystem::path>{"/a/one.marrowlace", "/b/two.marrowlace"}));
}

// One folder and two files are refused, which gives three lines in the order of the attempts: the
// folder first, then the charts as recorded.
TEST_F(FileGrants, RestoringReportsEachRefusalAndGoesOn) {
  std::filesystem::create_directories(data());
  write_text(data() / kChartsFolderRecord, nlohmann::json((root / "Mine").string()).dump());
  write_text(data() / kFileGrantsRecord, nlohmann::json({"/a/one.marrowlace", "/b/two.marrowlace"}).dump());
  scope->refuse = true;
  ::testing::internal::CaptureStderr();
  restore_file_grants(context);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[marrowlace] could not restore the chosen charts folder: pattern refused\n"
            "[marrowlace] could not restore access to a remembered chart: pattern refused\n"
            "[marrowlace] could not restore access to a remembered chart: pattern refused\n");
}

}  // namespace
}  // namespace marrowlace::files
