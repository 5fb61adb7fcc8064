/*
 * Runs the pick and save pair against a scripted dialog and a real folder, and checks when a grant
 * is given, kept and spent. Most tests go through the fixture's pick and save, which share one
 * ExportGrant per test; some fill the grant directly to reach a check that a pick would not let
 * them reach. The last test covers only the parsing of the pick options.
 */
#include "files/single_export.h"

#include <gtest/gtest.h>

#include <thread>

#include "files/files_fixture.h"

namespace marrowlace::files {
namespace {

using namespace testing;
using enum FileFailure;
using enum FileRefusal;

class SingleExport : public FilesFixture {
 protected:
  // Queues the dialog's answer first, because pick_export_path asks for it during the call.
  FileResult<std::optional<std::string>> pick(const std::string& kind, const std::filesystem::path& answer) {
    dialogs->will_answer(answer);
    return pick_export_path(context, grant, ExportPickOptions{kind, "Export", "Owl", "Pictures", std::nullopt});
  }
  // The header value is passed on as given, without percent-encoding, so a test can also hand in a
  // malformed one.
  FileResult<Done> save(const std::string& path_header, std::string_view content = "bytes") {
    body = bytes_of(content);
    return save_export_atomic(context, grant, RawRequest{std::span<const std::uint8_t>(body), {{"path", path_header}}});
  }

  ExportGrant grant;
  // Owns the bytes that the request in save only views through a span, so they must outlive the
  // call.
  std::vector<std::uint8_t> body;
};

// The second save repeats the granted path exactly; it fails because the first one emptied the
// grant, not because of a mismatch.
TEST_F(SingleExport, OnePickAllowsExactlyOneWriteToThatPath) {
  ASSERT_EQ(pick("png", root / "Owl.png").value(), (root / "Owl.png").string());
  ASSERT_TRUE(save((root / "Owl.png").string(), "picture").ok());
  EXPECT_EQ(read_text(root / "Owl.png"), "picture");
  EXPECT_EQ(to_json(save((root / "Owl.png").string()).error()).dump(),
            R"({"kind":"forbidden","message":"path was not picked in the export dialog"})");
}

TEST_F(SingleExport, TheDialogIsAskedWithTheKindsFilterAndAUsableStartFolder) {
  // Cancelling is enough here, as the test looks only at what the dialog was asked.
  dialogs->will_cancel();
  ASSERT_TRUE(
      pick_export_path(context, grant, {"jpg", "Export", "Owl.jpg", "JPEG pictures", root.path().string()}).ok());
  dialogs->will_cancel();
  ASSERT_TRUE(pick_export_path(context, grant, {"jpg", "Export", "", "JPEG pictures", "relative"}).ok());
  const auto& first = dialogs->save_requests.at(0);
  EXPECT_EQ(first.title, "Export");
  EXPECT_EQ(first.suggested_name, "Owl.jpg");
  ASSERT_EQ(first.filters.size(), 1u);
  EXPECT_EQ(first.filters[0].name, "JPEG pictures");
  EXPECT_EQ(first.filters[0].extensions, (std::vector<std::string>{"jpg", "jpeg"}));
  EXPECT_EQ(first.start_folder, root.path());
  // The relative folder was dropped and the pick still went ahead.
  EXPECT_EQ(dialogs->save_requests.at(1).start_folder, std::nullopt);
}

struct ExtensionCase {
  const char* kind;
  const char* picked;
  std::optional<std::string> granted;  // nothing: wrongExtension
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExtensionCase. It makes a failing row readable.
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.kind << " " << c.picked; }

class PickedExtension : public SingleExport, public ::testing::WithParamInterface<ExtensionCase> {};

// Picking writes nothing, so the folder /out need not exist. The answer and the stored grant are
// both checked, since the save compares against the grant.
TEST_P(PickedExtension, AddsTheKindsExtensionOrRefusesAnother) {
  const auto picked = pick(GetParam().kind, std::string("/out/") + GetParam().picked);
  if (GetParam().granted) {
    EXPECT_EQ(picked.value(), "/out/" + *GetParam().granted);
    EXPECT_EQ(grant.picked, "/out/" + *GetParam().granted);
  } else {
    EXPECT_EQ(to_json(picked.error()).dump(),
              R"({"kind":"wrongExtension","message":"the picked name has a different extension"})");
    EXPECT_EQ(grant.picked, std::nullopt);
  }
}

// The rows cover a name without an extension, which gets the kind's first one (so jpg and not
// jpeg), a matching extension in another case, which keeps its spelling, and a foreign extension.
// The last is refused rather than replaced: "Owl.jpg" for png does not become "Owl.jpg.png".
INSTANTIATE_TEST_SUITE_P(
    Table, PickedExtension,
    ::testing::Values(ExtensionCase{"jpg", "Owl", "Owl.jpg"}, ExtensionCase{"jpg", "Owl.JPEG", "Owl.JPEG"},
                      ExtensionCase{"png", "Owl.PNG", "Owl.PNG"}, ExtensionCase{"pdf", "Owl", "Owl.pdf"},
                      ExtensionCase{"csv", "list.csv", "list.csv"}, ExtensionCase{"png", "Owl.jpg", std::nullopt},
                      ExtensionCase{"mp4", "Owl.mov", std::nullopt},
                      ExtensionCase{"txt", "Marrowlace report 2026-12-16", "Marrowlace report 2026-12-16.txt"},
                      ExtensionCase{"txt", "report.md", std::nullopt},
                      ExtensionCase{"marrowlace-font", "Sprig", "Sprig.marrowlace-font"},
                      ExtensionCase{"marrowlace-font", "Sprig.json", std::nullopt}));

// Kinds match exactly: "JPG" differs in case, and "jpeg" is an extension of the kind jpg but not a
// kind itself.
TEST_F(SingleExport, UnknownKindsAreRefusedBeforeAnyDialog) {
  for (const char* kind : {"JPG", "jpeg", "gif", ""}) {
    EXPECT_EQ(pick_export_path(context, grant, {kind, "t", "", "f", std::nullopt}).error().message,
              "unknown export kind");
  }
  EXPECT_TRUE(dialogs->save_requests.empty());
}

// Goes through a cancel, an answer without a path, a relative path and a path with "..". Each
// returns before the grant is assigned, so the final save of First.png still works.
TEST_F(SingleExport, PickRefusalsKeepTheEarlierPick) {
  ASSERT_TRUE(pick("png", root / "First.png").ok());
  dialogs->will_cancel();
  EXPECT_EQ(pick_export_path(context, grant, {"png", "t", "", "f", std::nullopt}).value(), std::nullopt);
  dialogs->will_answer_no_path();
  EXPECT_EQ(pick_export_path(context, grant, {"png", "t", "", "f", std::nullopt}).error().message,
            "the dialog returned a non-file location");
  EXPECT_EQ(to_json(pick("png", "relative/x.png").error()).dump(),
            R"({"kind":"forbidden","message":"not an absolute path"})");
  EXPECT_EQ(pick("png", "/a/../x.png").error().code, forbidden);
  EXPECT_TRUE(save((root / "First.png").string()).ok());
}

// The first save differs from the pick only in the case of one letter. It is refused and still
// takes the grant, so the correct path fails afterwards as well.
TEST_F(SingleExport, AnotherPathSpendsThePick) {
  ASSERT_TRUE(pick("png", root / "Owl.png").ok());
  EXPECT_EQ(save((root / "owl.png").string()).error().code, forbidden);
  EXPECT_EQ(save((root / "Owl.png").string()).error().code, forbidden);
  EXPECT_FALSE(std::filesystem::exists(root / "Owl.png"));
}

TEST_F(SingleExport, AMalformedRequestDoesNotSpendThePick) {
  ASSERT_TRUE(pick("png", root / "Owl.png").ok());
  // The percent sign has no two hex digits after it, so decoding fails. This check and the one for
  // a missing body come before the grant is taken, which the last save proves.
  EXPECT_EQ(save("100%").error().message, "missing or malformed path header");
  EXPECT_EQ(save_export_atomic(context, grant, RawRequest{std::nullopt, {{"path", (root / "Owl.png").string()}}})
                .error()
                .message,
            "expected a raw byte body");
  EXPECT_TRUE(save((root / "Owl.png").string()).ok());
}

TEST_F(SingleExport, OnlyExportExtensionsAreWritten) {
  // Set directly, because no export kind would let a pick grant this extension. The path matches
  // the grant, so only the list of writable extensions can refuse it.
  grant.picked = root / "sneaky.marrowlace";
  EXPECT_EQ(save((root / "sneaky.marrowlace").string()).error().code, forbidden);
  EXPECT_FALSE(std::filesystem::exists(root / "sneaky.marrowlace"));
}

TEST_F(SingleExport, TwoWritesRacingForOnePickGetOneWrite) {
  ASSERT_TRUE(pick("pdf", root / "Owl.pdf").ok());
  const std::string path = (root / "Owl.pdf").string();
  // Each thread has its own buffer, as the fixture's save would have both write to the one body
  // member.
  std::vector<std::uint8_t> one = bytes_of("one"), two = bytes_of("two");
  // Starting values only; each thread overwrites its own result, and the joins below make both
  // readable here.
  FileResult<Done> first = Done{}, second = Done{};
  std::thread a([&] {
    first = save_export_atomic(context, grant, {std::span<const std::uint8_t>(one), {{"path", path}}});
  });
  std::thread b([&] {
    second = save_export_atomic(context, grant, {std::span<const std::uint8_t>(two), {{"path", path}}});
  });
  a.join();
  b.join();
  // Either thread may win, so the test asks for exactly one success and then for the winner's
  // bytes in the file.
  EXPECT_NE(first.ok(), second.ok());
  EXPECT_EQ(read_text(root / "Owl.pdf"), first.ok() ? "one" : "two");
}

TEST_F(SingleExport, ExportWritesRetryThreeTimes) {
  // A folder with something in it sits at the target, so a file cannot be renamed over it and
  // every attempt fails.
  std::filesystem::create_directories(root / "Owl.pdf" / "inside");
  grant.picked = root / "Owl.pdf";
  EXPECT_EQ(save((root / "Owl.pdf").string()).error().code, notAFile);
  // The recorded sleeps stand for the waits between attempts, so three sleeps mean three retries.
  EXPECT_EQ(sleeps.size(), 3u);
}

// A null folder counts as none and the unknown key "extra" is ignored, but a missing suggestedName
// is an error that names the field. In the array form the position decides: kind, title, suggested
// name, filter name, default folder.
TEST(ExportPickOptions, ReadsAnObjectOrAnArray) {
  const auto object = export_pick_options_from_json(nlohmann::json::parse(
      R"({"kind":"png","title":"T","suggestedName":"S","filterName":"F","defaultFolder":null,"extra":1})"));
  ASSERT_TRUE(object.ok());
  EXPECT_EQ(object.value().filter_name, "F");
  EXPECT_EQ(object.value().default_folder, std::nullopt);
  const auto array = export_pick_options_from_json(nlohmann::json::parse(R"(["pdf","T","S","F","/docs"])"));
  ASSERT_TRUE(array.ok());
  EXPECT_EQ(array.value().kind, "pdf");
  EXPECT_EQ(array.value().default_folder, "/docs");
  EXPECT_EQ(export_pick_options_from_json(nlohmann::json::parse(R"({"kind":"png","title":"T","filterName":"F"})"))
                .error()
                .message,
            "missing field `suggestedName`");
  EXPECT_FALSE(export_pick_options_from_json(nlohmann::json::parse(R"({"kind":1})")).ok());
}

}  // namespace
}  // namespace marrowlace::files
