/*
 * Drives folder exports against a real temporary folder with scripted dialog answers. Each test
 * first makes a pick that fills the fixture's single grant; later saves and existence queries read
 * and change that same grant, so their order within a test matters. Refusals are checked by code,
 * message or whole JSON, and the remaining count shows which attempts cost a write. The last test
 * stands apart and covers only how the options are parsed from JSON.
 */
#include "files/folder_export.h"

#include <gtest/gtest.h>

#include <utility>

#include "files/file_grants.h"
#include "files/files_fixture.h"

namespace marrowlace::files {
namespace {

using namespace testing;
using enum FileFailure;
using enum FileRefusal;

class FolderExport : public FilesFixture {
 protected:
  // The folder must be on disk before a pick, because a missing one is refused as "not an absolute
  // folder".
  FolderExport() { std::filesystem::create_directories(out()); }

  std::filesystem::path out() const { return root / "Out"; }

  FileResult<std::optional<std::string>> pick(std::optional<std::string> kind,
                                              std::optional<std::uint32_t> max_writes = std::nullopt) {
    // The answer has to be queued before the call. A pick refused for its kind leaves it in the
    // queue, so a test that goes on to script other answers must clear it first.
    dialogs->will_answer(out());
    return pick_export_folder(context, grant, ExportFolderOptions{"Export", std::nullopt, std::move(kind), max_writes});
  }
  FileResult<Done> save(const std::string& name, bool replace = false, std::string_view content = "bytes") {
    // The request only holds a span over these bytes, so they live in the fixture and stay valid
    // throughout the call.
    body = bytes_of(content);
    RawRequest request{std::span<const std::uint8_t>(body), {{"folder", out().string()}, {"name", name}}};
    if (replace) request.headers["replace"] = "1";
    return save_export_in_folder(context, grant, request);
  }
  FileResult<std::vector<std::string>> existing(const std::vector<std::string>& names) {
    return export_folder_existing(grant, out().string(), names);
  }

  ExportFolderGrant grant;
  std::vector<std::uint8_t> body;
};

struct BudgetCase {
  std::optional<std::string> kind;
  std::optional<std::uint32_t> max_writes;
  std::uint32_t budget;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, for
// instance "sizes 100", instead of raw bytes.
void PrintTo(const BudgetCase& c, std::ostream* os) {
  *os << c.kind.value_or("none") << " " << (c.max_writes ? std::to_string(*c.max_writes) : "none");
}

class FolderBudget : public FolderExport, public ::testing::WithParamInterface<BudgetCase> {};

// The budget is the requested count held between 1 and the kind's limit: 10 for pictures stays 10,
// 100 for sizes becomes 24, and 0 becomes 1. With no kind the pictures limit of 48 applies.
TEST_P(FolderBudget, TheCallerCanOnlyLowerTheKindsLimit) {
  ASSERT_EQ(pick(GetParam().kind, GetParam().max_writes).value(), out().string());
  EXPECT_EQ(grant.picked->limit, GetParam().budget);
  EXPECT_EQ(grant.picked->remaining, GetParam().budget);
}

INSTANTIATE_TEST_SUITE_P(Table, FolderBudget,
                         ::testing::Values(BudgetCase{std::nullopt, std::nullopt, 48}, BudgetCase{"pictures", 10, 10},
                                           BudgetCase{"buyerCopies", std::nullopt, 5000}, BudgetCase{"sizes", 100, 24},
                                           BudgetCase{"sizes", std::nullopt, 24}, BudgetCase{"pictures", 0, 1},
                                           BudgetCase{"buyerCopies", 4294967295u, 5000}));

TEST_F(FolderExport, WritesStopAtTheBudget) {
  ASSERT_TRUE(pick("pictures", 10).ok());
  // card0 to card9 use up all ten writes, so the next save is the first over the limit.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(save("card" + std::to_string(i) + ".png").ok());
  EXPECT_EQ(
      to_json(save("card10.png").error()).dump(),
      R"({"kind":"limitReached","message":"this batch is over the limit of 10 files for one save; nothing more was written"})");
  // Once the budget has been overrun the folder no longer counts as picked, even for a query about
  // a file that is there.
  EXPECT_EQ(existing({"card1.png"}).error().message, "folder was not picked for export");
  EXPECT_FALSE(std::filesystem::exists(out() / "card10.png"));
}

TEST_F(FolderExport, OnlyNamesOfTheGrantedKindDirectlyInTheFolder) {
  ASSERT_TRUE(pick("pictures").ok());
  EXPECT_TRUE(save("card.png").ok());
  EXPECT_TRUE(save("card.JPG").ok());
  // "JPG" passes above because case is ignored, but "jpeg" is not on the list. The others leave
  // the folder, enter a subfolder or have nothing before the extension.
  for (const char* name : {"card.jpeg", "card.pdf", "../card.png", "sub/card.png", ".png"}) {
    EXPECT_EQ(to_json(save(name).error()).dump(),
              R"({"kind":"forbidden","message":"not a file of the granted kind in the picked folder"})")
        << name;
  }
  // 48 less the two successful saves; the five refused names cost nothing.
  EXPECT_EQ(grant.picked->remaining, 46u);
}

TEST_F(FolderExport, ReplacingNeedsTheQuestionFirstAndWorksOnce) {
  write_text(out() / "a.png", "old");
  ASSERT_TRUE(pick("pictures").ok());
  EXPECT_EQ(save("a.png", true).error().code, exists);  // not asked about yet
  EXPECT_EQ(existing({"a.png", "b.png", "x.txt"}).value(), std::vector<std::string>{"a.png"});
  // Being asked about is not enough without the replace header. This refusal does not use up the
  // confirmation, since the next save still succeeds.
  EXPECT_EQ(
      to_json(save("a.png", false).error()).dump(),
      R"({"kind":"exists","message":"a file of this name is already in the folder and replacing it was not confirmed"})");
  ASSERT_TRUE(save("a.png", true, "new").ok());
  EXPECT_EQ(read_text(out() / "a.png"), "new");
  // The confirmation was spent by the save before, so the name would have to be asked about again.
  EXPECT_EQ(save("a.png", true).error().code, exists);
  EXPECT_TRUE(save("b.png").ok());
}

TEST_F(FolderExport, ChartFilesOfOtherSizesAreNeverReplacedAndNewOnesAreGranted) {
  write_text(out() / "Owl-M.marrowlace", "medium");
  ASSERT_TRUE(pick("sizes").ok());
  EXPECT_EQ(existing({"Owl-M.marrowlace"}).value(), std::vector<std::string>{"Owl-M.marrowlace"});
  // For sizes the query reports the file but does not make it replaceable, so the replace header
  // changes nothing.
  EXPECT_EQ(save("Owl-M.marrowlace", true).error().code, exists);
  EXPECT_EQ(read_text(out() / "Owl-M.marrowlace"), "medium");

  ASSERT_TRUE(save("Owl-L.marrowlace", false, "large").ok());
  // Comparing whole lists also shows that the refused Owl-M file was not granted, neither in the
  // running scope nor in the stored grants.
  EXPECT_EQ(scope->files, std::vector<std::filesystem::path>{out() / "Owl-L.marrowlace"});
  EXPECT_EQ(read_file_grants(context.places), std::vector<std::filesystem::path>{out() / "Owl-L.marrowlace"});
}

TEST_F(FolderExport, AfterReleaseNothingIsGranted) {
  ASSERT_TRUE(pick("pictures").ok());
  release_export_folder(grant);
  EXPECT_EQ(save("card.png").error().message, "not a file of the granted kind in the picked folder");
  EXPECT_EQ(to_json(existing({"card.png"}).error()).dump(),
            R"({"kind":"forbidden","message":"folder was not picked for export"})");
  // The folder is checked even when there are no names to look up.
  EXPECT_EQ(export_folder_existing(grant, "/elsewhere", {}).error().code, forbidden);
}

TEST_F(FolderExport, ACancelledPickKeepsTheGrantWithItsRemainingWrites) {
  ASSERT_TRUE(pick("pictures", 5).ok());
  ASSERT_TRUE(save("a.png").ok());
  dialogs->will_cancel();
  // A cancel is a successful result holding no folder, not an error. The count below is 5 less one
  // save, so the new request did not reset it to 48.
  EXPECT_EQ(pick_export_folder(context, grant, {"t", std::nullopt, "pictures", std::nullopt}).value(), std::nullopt);
  EXPECT_EQ(grant.picked->remaining, 4u);
}

TEST_F(FolderExport, PickRefusals) {
  EXPECT_EQ(to_json(pick("photos").error()).dump(), R"({"kind":"invalid","message":"unknown folder export kind"})");
  dialogs->answers.clear();
  dialogs->will_answer_no_path();
  EXPECT_EQ(pick_export_folder(context, grant, {"t", std::nullopt, std::nullopt, std::nullopt}).error().message,
            "the dialog returned a non-folder location");
  // A relative path, a missing folder and an absolute path going through ".." all get the same
  // refusal.
  for (const std::filesystem::path& bad : {std::filesystem::path("rel"), root / "missing", root / ".." / "Out"}) {
    dialogs->will_answer(bad);
    EXPECT_EQ(
        to_json(pick_export_folder(context, grant, {"t", std::nullopt, std::nullopt, std::nullopt}).error()).dump(),
        R"({"kind":"forbidden","message":"not an absolute folder"})");
  }
  EXPECT_EQ(grant.picked, std::nullopt);
}

TEST_F(FolderExport, RequestChecksComeFirst) {
  ASSERT_TRUE(pick("pictures").ok());
  RawRequest missing{std::span<const std::uint8_t>(body), {{"folder", out().string()}}};
  EXPECT_EQ(save_export_in_folder(context, grant, missing).error().message, "missing or malformed folder/name header");
  // No body at all differs from the empty body above, which is refused only for its missing name.
  RawRequest not_raw{std::nullopt, {{"folder", out().string()}, {"name", "a.png"}}};
  EXPECT_EQ(save_export_in_folder(context, grant, not_raw).error().message, "expected a raw byte body");
  EXPECT_EQ(grant.picked->remaining, 48u);
}

TEST_F(FolderExport, AFailedWriteStillCounts) {
  ASSERT_TRUE(pick("pictures", 2).ok());
  // Removing the folder after the pick lets the request pass the grant checks and fail in the
  // write itself, which still takes one of the two writes.
  std::filesystem::remove_all(out());
  EXPECT_EQ(save("a.png").error().code, locationGone);
  EXPECT_EQ(grant.picked->remaining, 1u);
}

TEST_F(FolderExport, FolderWritesRetryThreeTimes) {
  // A directory of that name counts as existing, so it can be confirmed for replacement; the save
  // then fails at the write, after three recorded waits.
  std::filesystem::create_directories(out() / "a.png" / "inside");
  ASSERT_TRUE(pick("pictures").ok());
  ASSERT_EQ(existing({"a.png"}).value().size(), 1u);
  EXPECT_EQ(save("a.png", true).error().code, notAFile);
  EXPECT_EQ(sleeps.size(), 3u);
}

TEST(ExportFolderOptions, ReadsAnObjectOrAnArray) {
  const auto object = export_folder_options_from_json(nlohmann::json::parse(R"({"title":"T","maxWrites":7})"));
  ASSERT_TRUE(object.ok());
  EXPECT_EQ(object.value().max_writes, 7u);
  EXPECT_EQ(object.value().kind, std::nullopt);
  // Array items follow the field order of the options struct: title, start folder, kind, maximum
  // writes. A null means the value is absent.
  const auto array = export_folder_options_from_json(nlohmann::json::parse(R"(["T",null,"sizes",null])"));
  ASSERT_TRUE(array.ok());
  EXPECT_EQ(array.value().kind, "sizes");
  // 4294967296 is one more than 32 bits can hold. It is refused like the negative and fractional
  // counts, not wrapped or rounded; a missing title and a bare string fail too.
  for (const char* bad : {R"({"title":"T","maxWrites":-1})", R"({"title":"T","maxWrites":4294967296})",
                          R"({"title":"T","maxWrites":1.5})", R"({"kind":"sizes"})", R"("T")"}) {
    EXPECT_FALSE(export_folder_options_from_json(nlohmann::json::parse(bad)).ok()) << bad;
  }
}

}  // namespace
}  // namespace marrowlace::files
