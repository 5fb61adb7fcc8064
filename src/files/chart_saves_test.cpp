/*
 * Drives the save, recovery, canonical path and rename commands against real files under the
 * fixture's root. ChartSaves turns short calls into requests with headers and a body, and
 * RenameChart adds a chart that is already in place. Many tests check the answer first and then
 * the folder's listing, where a temporary file or placeholder left behind would show up as an
 * extra name. Retry waits are read from the fixture's sleeps.
 */
#include "files/chart_saves.h"

#include <gtest/gtest.h>

#include "files/charts_folder.h"
#include "files/file_grants.h"
#include "files/files_fixture.h"

namespace marrowlace::files {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using enum FileFailure;
using enum FileRefusal;

// Percent-encodes everything but unreserved characters, as the interface
// does.
std::string encoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would be invalid for std::isalnum and would give a
  // negative index into the hex digits.
  for (unsigned char c : text) {
    // The slash is not in this list, so "/a b" becomes "%2Fa%20b".
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The upper four bits give the first digit and the lower four the second: 0xC3 splits into
      // 12 and 3, written "%C3".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Each helper fills the shared body and sends one request, so a call replaces the bytes of the one
// before.
class ChartSaves : public FilesFixture {
 protected:
  ChartSaves() { std::filesystem::create_directories(default_folder()); }

  // The exclusive header is passed as text and not as a bool, so that tests can send values other
  // than "1" or leave it out.
  FileResult<Done> save(const std::filesystem::path& path, std::string_view content,
                        std::optional<std::string> exclusive = std::nullopt) {
    // Stored in the member because the request only points at the bytes, which must outlive the
    // call.
    body = bytes_of(content);
    RawRequest request{std::span<const std::uint8_t>(body), {{"path", encoded(path.string())}}};
    if (exclusive) request.headers["exclusive"] = *exclusive;
    return save_file_atomic(context, request);
  }

  // Without a name the header is left out altogether, which is a case of its own.
  FileResult<Done> save_recovery(std::optional<std::string> name, std::string_view content) {
    body = bytes_of(content);
    RawRequest request{std::span<const std::uint8_t>(body), {}};
    if (name) request.headers["name"] = *name;
    return save_recovery_atomic(context, request);
  }

  std::filesystem::path in_folder(const std::string& name) const { return default_folder() / name; }

  std::vector<std::uint8_t> body;
};

TEST_F(ChartSaves, SavesAChartInTheChartsFolder) {
  ASSERT_TRUE(save(in_folder("Owl.marrowlace"), "chart").ok());
  ASSERT_TRUE(save(in_folder("Owl.marrowlace"), "chart 2").ok());
  EXPECT_EQ(read_text(in_folder("Owl.marrowlace")), "chart 2");
  // A single entry shows that the second save replaced the first and that no temporary file
  // stayed.
  EXPECT_EQ(root.names(default_folder()), std::vector<std::string>{"Owl.marrowlace"});
}

TEST_F(ChartSaves, WritesOnlyChartFilesThatMayBeWritten) {
  // Granted in the scope, so only the extension check can refuse it.
  scope->files.emplace_back("/out/chart.png");
  // Lies outside the charts folder and is allowed by this entry alone; its upper-case extension
  // still counts as a chart's.
  scope->files.push_back(root / "Picked.MARROWLACE");
  EXPECT_TRUE(save(root / "Picked.MARROWLACE", "x").ok());
  // Three reasons to refuse: the wrong extension, a subfolder of the charts folder, and a chart
  // that nobody granted.
  for (const std::filesystem::path& path :
       {std::filesystem::path("/out/chart.png"), in_folder("Sub/x.marrowlace"), root / "Other.marrowlace"}) {
    const auto saved = save(path, "x");
    ASSERT_FALSE(saved.ok()) << path;
    EXPECT_EQ(to_json(saved.error()).dump(), R"({"kind":"forbidden","message":"path is not in the allowed scope"})");
  }
}

TEST_F(ChartSaves, RequestChecks) {
  // The body is present though empty, so the complaint is about the missing header.
  RawRequest no_path{std::span<const std::uint8_t>(body), {}};
  EXPECT_EQ(save_file_atomic(context, no_path).error().message, "missing or malformed path header");
  // The header has to carry such bytes percent-encoded; sent raw they make it malformed.
  RawRequest raw_non_ascii{std::span<const std::uint8_t>(body), {{"path", "/caf\xC3\xA9.marrowlace"}}};
  EXPECT_EQ(save_file_atomic(context, raw_non_ascii).error().message, "missing or malformed path header");
  // A body of nullopt means that the request brought no raw bytes, unlike an empty span, which is
  // a valid body.
  RawRequest json_payload{std::nullopt, {{"path", encoded(in_folder("a.marrowlace").string())}}};
  EXPECT_EQ(to_json(save_file_atomic(context, json_payload).error()).dump(),
            R"({"kind":"invalid","message":"expected a raw byte body"})");
}

TEST_F(ChartSaves, ExclusiveOnlyWithExactlyOne) {
  write_text(in_folder("Taken.marrowlace"), "kept");
  const auto refused = save(in_folder("Taken.marrowlace"), "new", "1");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(to_json(refused.error()).dump(), R"({"kind":"exists","message":"a file with that name already exists"})");
  EXPECT_EQ(read_text(in_folder("Taken.marrowlace")), "kept");

  // Each value is also the content, so every read proves that this very save overwrote the last
  // one. The empty value leaves an empty file.
  for (const char* value : {"true", "0", "11", ""}) {
    ASSERT_TRUE(save(in_folder("Taken.marrowlace"), value, value).ok()) << value;
    EXPECT_EQ(read_text(in_folder("Taken.marrowlace")), value);
  }
  // With a free name the exclusive save goes through like any other.
  ASSERT_TRUE(save(in_folder("Fresh.marrowlace"), "first", "1").ok());
  EXPECT_EQ(read_text(in_folder("Fresh.marrowlace")), "first");
}

TEST_F(ChartSaves, AFailedSaveLeavesTheOldChartAndRetriesThreeTimes) {
  // A directory under the chart's name makes every attempt fail, so all retries are used up.
  std::filesystem::create_directories(in_folder("Busy.marrowlace") / "inside");
  const auto saved = save(in_folder("Busy.marrowlace"), "x");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, notAFile);
  // Three waits mean four attempts, with each wait 80 ms longer than the one before.
  EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{80ms, 160ms, 240ms}));
  // The directory alone is left, so the failed attempts cleaned up their temporary files.
  EXPECT_EQ(root.names(default_folder()), std::vector<std::string>{"Busy.marrowlace"});
}

TEST_F(ChartSaves, RecoveryNamesAndWrites) {
  ASSERT_TRUE(save_recovery("session-1f3a.json", "{}").ok());
  ASSERT_TRUE(save_recovery("7c1e.marrowlace", "snap").ok());
  // A leading hyphen is allowed, and an empty snapshot is still a body.
  ASSERT_TRUE(save_recovery("-x", "").ok());
  EXPECT_EQ(read_text(data() / "recovery" / "7c1e.marrowlace"), "snap");
  // A leading dot, a trailing dot, a slash, 129 characters and a missing header all end in the
  // same refusal.
  for (const std::optional<std::string>& bad :
       {std::optional<std::string>(".hidden"), std::optional<std::string>("a."), std::optional<std::string>("a/b"),
        std::optional<std::string>(std::string(129, 'a')), std::optional<std::string>()}) {
    EXPECT_EQ(to_json(save_recovery(bad, "x").error()).dump(),
              R"({"kind":"invalid","message":"invalid recovery name"})");
  }
}

TEST_F(ChartSaves, RecoveryRetriesFiveTimes) {
  std::filesystem::create_directories(data() / "recovery" / "x.json" / "inside");
  ASSERT_FALSE(save_recovery("x.json", "x").ok());
  EXPECT_EQ(sleeps.size(), 5u);
  // The last wait fits the same steps of 80 ms: 5 times 80 is 400.
  EXPECT_EQ(sleeps.back(), 400ms);
}

TEST_F(ChartSaves, RecoveryRefusesLinksAndMissingAppData) {
  std::filesystem::create_directories(root / "elsewhere");
  std::filesystem::create_directories(data());
  // The link leads to a real directory, so creating the folder would succeed and only the link
  // check stops the write.
  std::filesystem::create_directory_symlink(root / "elsewhere", data() / "recovery");
  EXPECT_EQ(save_recovery("a.json", "x").error().message, "recovery symlink refused");
  // Removes the link itself and leaves the directory behind it alone.
  std::filesystem::remove(data() / "recovery");
  std::filesystem::create_directories(data() / "recovery");
  // The target does not exist, so a check that followed the link would miss it.
  std::filesystem::create_symlink(root / "elsewhere" / "victim", data() / "recovery" / "b.json");
  EXPECT_EQ(save_recovery("b.json", "x").error().message, "recovery symlink refused");
  // Neither refused snapshot reached the directory behind the links.
  EXPECT_TRUE(root.names(root / "elsewhere").empty());

  // The name sent next is valid, so the request gets as far as the missing place.
  context.places.local_data.reset();
  EXPECT_EQ(save_recovery("c.json", "x").error().message, "app data unavailable");
}

TEST_F(ChartSaves, CanonicalPaths) {
  write_text(in_folder("Owl.marrowlace"), "x");
  std::filesystem::create_directory_symlink(default_folder(), root / "via-link");
  // The link must be allowed under its own name, or the path would come back unresolved.
  scope->folders.push_back(root / "via-link");
  EXPECT_EQ(canonical_chart_path(context, (root / "via-link" / "Owl.marrowlace").string()),
            std::filesystem::canonical(in_folder("Owl.marrowlace")).string());
  // The new file cannot be resolved itself, so its folder is resolved and the name added again.
  EXPECT_EQ(canonical_chart_path(context, (root / "via-link" / "New.marrowlace").string()),
            (std::filesystem::canonical(default_folder()) / "New.marrowlace").string());
  EXPECT_EQ(canonical_chart_path(context, "/outside/every/grant.marrowlace"), "/outside/every/grant.marrowlace");
}

// Starts each test with "Owl.marrowlace" in the charts folder, and its helper renames that chart.
class RenameChart : public ChartSaves {
 protected:
  RenameChart() { write_text(in_folder("Owl.marrowlace"), "owl"); }
  FileResult<std::string> rename(const std::string& new_name) {
    return rename_chart(context, in_folder("Owl.marrowlace").string(), new_name);
  }
};

TEST_F(RenameChart, RenamesWithinTheFolderAndRemembersTheNewName) {
  const auto renamed = rename("Fox.MARROWLACE");
  ASSERT_TRUE(renamed.ok());
  EXPECT_EQ(renamed.value(), in_folder("Fox.MARROWLACE").string());
  EXPECT_EQ(read_text(in_folder("Fox.MARROWLACE")), "owl");
  EXPECT_EQ(root.names(default_folder()), std::vector<std::string>{"Fox.MARROWLACE"});
  // The old name is absent because that chart was allowed by its folder and never had an entry.
  EXPECT_EQ(scope->files, std::vector<std::filesystem::path>{in_folder("Fox.MARROWLACE")});
  EXPECT_EQ(read_file_grants(context.places), std::vector<std::filesystem::path>{in_folder("Fox.MARROWLACE")});
}

TEST_F(RenameChart, NeverReplacesAnotherFile) {
  write_text(in_folder("Fox.marrowlace"), "fox");
  // The kind is invalid, not exists as in an exclusive save, though the message is the same.
  EXPECT_EQ(to_json(rename("Fox.marrowlace").error()).dump(),
            R"({"kind":"invalid","message":"a file with that name already exists"})");
  EXPECT_EQ(read_text(in_folder("Owl.marrowlace")), "owl");
  EXPECT_EQ(read_text(in_folder("Fox.marrowlace")), "fox");
}

TEST_F(RenameChart, ACaseOnlyRenameNeverReplacesADistinctFileOnACaseSensitiveFileSystem) {
  // Needs a case-sensitive file system; elsewhere this write would land in "Owl.marrowlace"
  // itself.
  write_text(in_folder("owl.marrowlace"), "another chart");
  EXPECT_EQ(rename("owl.marrowlace").error().message, "a file with that name already exists");
  EXPECT_EQ(read_text(in_folder("owl.marrowlace")), "another chart");
  EXPECT_EQ(read_text(in_folder("Owl.marrowlace")), "owl");
}

TEST_F(RenameChart, ACaseOnlyRenameToAFreeName) {
  // Where case matters, the new name is free and goes through a placeholder; where it does not,
  // both names reach one file. The result is the same.
  ASSERT_TRUE(rename("owl.marrowlace").ok());
  EXPECT_EQ(root.names(default_folder()), std::vector<std::string>{"owl.marrowlace"});
}

TEST_F(RenameChart, Refusals) {
  EXPECT_EQ(to_json(rename("Fox.png").error()).dump(), R"({"kind":"invalid","message":"invalid file name"})");
  // The new name is a bare file name, so it cannot lead into another folder.
  EXPECT_EQ(rename("../Fox.marrowlace").error().message, "invalid file name");
  EXPECT_EQ(rename_chart(context, "/elsewhere/Owl.marrowlace", "Fox.marrowlace").error().code, forbidden);
  // The path is allowed though the file is missing, so the failure comes from the rename itself,
  // after "Fox.marrowlace" was reserved.
  const auto gone = rename_chart(context, in_folder("Missing.marrowlace").string(), "Fox.marrowlace");
  EXPECT_EQ(gone.error().code, locationGone);
  EXPECT_EQ(root.names(default_folder()), std::vector<std::string>{"Owl.marrowlace"});  // no placeholder left
}

}  // namespace
}  // namespace marrowlace::files
