/*
 * These tests drive the charts folder's rules through real files in a scratch tree, with the
 * dialogs scripted. They follow the choice of folder from its JSON record to the fallback, then
 * the probe for writing, the rule for chart paths and the picker that stores a new choice. Several
 * tests also check what must stay untouched, since a failed pick may change neither the record nor
 * the scope. The order matters inside a test: the record and the dialog answers have to be in
 * place before the call that reads them.
 */
#include "files/charts_folder.h"

#include <gtest/gtest.h>

#include "files/files_fixture.h"
#include "files/records.h"

namespace marrowlace::files {
namespace {

using namespace testing;
using enum FileFailure;
using enum FileRefusal;

// Adds a way to set the chosen folder without going through the picker.
class ChartsFolder : public FilesFixture {
 protected:
  // Writes the record as one JSON string, the form the picker stores. The scope is not touched, so
  // what a test then sees allowed comes from the record alone, and the folder itself is not
  // created.
  void choose(const std::filesystem::path& folder) {
    std::filesystem::create_directories(data());
    write_text(data() / kChartsFolderRecord, nlohmann::json(folder.string()).dump());
  }
};

TEST_F(ChartsFolder, InformationWithoutProbingCreatesNothing) {
  const auto info = charts_folder_info(context, false);
  ASSERT_TRUE(info.ok());
  // Comparing the dumped text checks the order of the keys as well as their values. Without a
  // probe the folder counts as writable and no problem is given.
  EXPECT_EQ(to_json(info.value()).dump(),
            nlohmann::ordered_json::parse(R"({"path":")" + default_folder().string() +
                                          R"(","chosen":false,"writable":true,"problem":null})")
                .dump());
  // Neither the charts folder nor a record may appear from merely asking.
  EXPECT_TRUE(root.names().empty());
}

TEST_F(ChartsFolder, ProbingCreatesAMissingFolderAndLeavesNoProbeFile) {
  const auto info = charts_folder_info(context, true);
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info.value().writable);
  EXPECT_TRUE(std::filesystem::is_directory(default_folder()));
  EXPECT_TRUE(root.names(default_folder()).empty());
}

TEST_F(ChartsFolder, AFolderThatCannotBeMadeIsReportedAsAProblem) {
  // A plain file used as a parent makes creating the folder fail with ENOTDIR whoever runs the
  // tests, which permission bits would not do for root.
  write_text(root / "plain-file", "");
  choose(root / "plain-file" / "Charts");
  const auto info = charts_folder_info(context, true);
  ASSERT_TRUE(info.ok());
  EXPECT_TRUE(info.value().chosen);
  EXPECT_FALSE(info.value().writable);
  // A file on the way: the folder's place is not there.
  EXPECT_EQ(to_json(info.value())["problem"], "locationGone");
}

TEST_F(ChartsFolder, NoChosenAndNoDefaultFolderIsRejected) {
  // With no record written either, both sources of a folder are gone.
  context.places.documents.reset();
  const auto info = charts_folder_info(context, false);
  ASSERT_FALSE(info.ok());
  EXPECT_EQ(to_json(info.error()).dump(), R"({"kind":"invalid","message":"no charts folder on this platform"})");
}

TEST_F(ChartsFolder, AChosenRecordCountsOnlyWhenItIsAPlainAbsolutePath) {
  choose(root / "Mine");
  EXPECT_EQ(charts_folder(context.places), root / "Mine");
  // In turn: a relative path, a path with "..", JSON that is not a string, text after the string,
  // and no JSON at all. Each one falls back to the default folder instead of failing.
  for (const char* bad : {R"("relative/x")", R"("/a/../b")", R"(["/a"])", R"("/a" x)", "not json"}) {
    write_text(data() / kChartsFolderRecord, bad);
    EXPECT_EQ(chosen_charts_folder(context.places), std::nullopt) << bad;
    EXPECT_EQ(charts_folder(context.places), default_folder());
  }
  // White space after the string is still valid JSON, unlike the stray x above.
  write_text(data() / kChartsFolderRecord, "\"" + (root / "Mine").string() + "\" \n");
  EXPECT_EQ(chosen_charts_folder(context.places), root / "Mine");
}

struct AllowedCase {
  const char* path;  // relative to the charts folder's parent
  bool allowed;
};

// GoogleTest finds this by argument-dependent lookup and shows the path in place of the raw bytes
// of the struct.
void PrintTo(const AllowedCase& c, std::ostream* os) { *os << c.path; }

class ChartPathRule : public ChartsFolder, public ::testing::WithParamInterface<AllowedCase> {};

TEST_P(ChartPathRule, AllowsChartFilesDirectlyInTheChartsFolder) {
  choose(root / "Charts");
  // A leading slash marks a case to be put under the test root. "Charts/New.marrowlace" has none,
  // so it is passed on as a relative path and must be refused.
  const std::string path = GetParam().path[0] == '/' ? root.path().string() + GetParam().path : GetParam().path;
  EXPECT_EQ(is_chart_path_allowed(context, path), GetParam().allowed) << path;
}

// Doubled slashes and the case of the extension make no difference, while the case of the folder
// name does. The path with ".." is refused although it would lead back to an allowed file.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartPathRule,
    ::testing::Values(AllowedCase{"/Charts/New.marrowlace", true}, AllowedCase{"//Charts//New.MARROWLACE", true},
                      AllowedCase{"/charts/New.marrowlace", false}, AllowedCase{"/Charts/Sub/New.marrowlace", false},
                      AllowedCase{"/Charts/New.png", false}, AllowedCase{"/Charts/../Charts/New.marrowlace", false},
                      AllowedCase{"Charts/New.marrowlace", false}));

// An entry in the scope's files admits that one path and not its neighbours, and a forbidden entry
// wins even inside the charts folder.
TEST_F(ChartsFolder, TheScopeAllowsAndForbidsBeyondTheChartsFolder) {
  scope->files.emplace_back("/elsewhere/Picked.marrowlace");
  scope->forbidden.push_back(default_folder() / "Hidden.marrowlace");
  EXPECT_TRUE(is_chart_path_allowed(context, "/elsewhere/Picked.marrowlace"));
  EXPECT_FALSE(is_chart_path_allowed(context, "/elsewhere/Other.marrowlace"));
  EXPECT_TRUE(is_chart_path_allowed(context, default_folder() / "New.marrowlace"));
  EXPECT_FALSE(is_chart_path_allowed(context, default_folder() / "Hidden.marrowlace"));
}

TEST_F(ChartsFolder, PickingStartsInTheCurrentFolderAndRemembersAWritablePick) {
  std::filesystem::create_directories(default_folder());
  // The picked folder does not exist yet; the probe creates it, so the pick can still come out as
  // writable.
  dialogs->will_answer(root / "Picked");
  const auto picked = pick_charts_folder(context, "Choose a folder");
  ASSERT_TRUE(picked.ok());
  ASSERT_TRUE(picked.value().has_value());
  EXPECT_EQ(to_json(*picked.value())["chosen"], true);
  EXPECT_EQ(to_json(*picked.value())["writable"], true);
  EXPECT_EQ(dialogs->folder_requests.at(0).title, "Choose a folder");
  EXPECT_EQ(dialogs->folder_requests.at(0).start_folder, default_folder());
  // The record, the scope and the next lookup must all agree on the new folder.
  EXPECT_EQ(read_text(data() / kChartsFolderRecord), nlohmann::json((root / "Picked").string()).dump());
  EXPECT_EQ(scope->folders, std::vector<std::filesystem::path>{root / "Picked"});
  EXPECT_EQ(charts_folder(context.places), root / "Picked");
}

TEST_F(ChartsFolder, PickingRefusals) {
  // The answers are used up in the order they are scripted, one for each pick below, so the two
  // lists have to stay in step.
  dialogs->will_cancel();
  dialogs->will_answer_no_path();
  dialogs->will_answer("relative/folder");
  dialogs->will_answer("/a/../b");
  EXPECT_EQ(pick_charts_folder(context, "t").value(), std::nullopt);
  EXPECT_EQ(pick_charts_folder(context, "t").error().message, "the dialog returned a non-file location");
  EXPECT_EQ(pick_charts_folder(context, "t").error().message, "the picked folder is not a plain absolute path");
  EXPECT_EQ(pick_charts_folder(context, "t").error().code, invalid);
  // Not even the data folder may be made for a pick that was cancelled or refused.
  EXPECT_FALSE(std::filesystem::exists(data()));
}

TEST_F(ChartsFolder, APickThatFailsTheProbeIsNeitherRememberedNorAllowed) {
  choose(root / "Old");
  write_text(root / "plain-file", "");
  dialogs->will_answer(root / "plain-file" / "Sub");
  const auto picked = pick_charts_folder(context, "t");
  // A failed probe is an answer with a problem, not an error. Here chosen is false because the
  // pick was not stored, even though the user made it.
  ASSERT_TRUE(picked.ok());
  EXPECT_EQ(to_json(*picked.value()).dump(),
            nlohmann::ordered_json::parse(R"({"path":")" + (root / "plain-file" / "Sub").string() +
                                          R"(","chosen":false,"writable":false,"problem":"locationGone"})")
                .dump());
  EXPECT_EQ(chosen_charts_folder(context.places), root / "Old");
  EXPECT_TRUE(scope->folders.empty());
}

TEST_F(ChartsFolder, APickThatCannotBeRememberedIsAFailure) {
  write_text(root / "plain-file", "");
  // The data folder now lies below a plain file, so the probe of the picked folder passes and only
  // saving the record fails.
  context.places.local_data = root / "plain-file" / "data";
  dialogs->will_answer(root / "Picked");
  const auto picked = pick_charts_folder(context, "t");
  ASSERT_FALSE(picked.ok());
  EXPECT_EQ(picked.error().code, locationGone);
  // The scope must not gain a folder whose record could not be saved.
  EXPECT_TRUE(scope->folders.empty());
}

}  // namespace
}  // namespace marrowlace::files
