// The chart commands and links that lead out of the scope: a path must be
// allowed as written and with its links resolved, and nothing outside ever
// enters the scope or the grants file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/chart_saves.h"
#include "files/file_grants.h"
#include "files/files_fixture.h"

namespace marrowlace::files {
namespace {

using namespace testing;
using enum FileFailure;
using enum FileRefusal;
namespace fs = std::filesystem;

// Sets up one chart outside the scope and several links that lead to it from places where charts
// are allowed.
class ChartScope : public FilesFixture {
 protected:
  ChartScope() {
    fs::create_directories(default_folder());
    fs::create_directories(outside());
    write_text(outside() / "Fox.marrowlace", "outside");
    // An allowed folder whose entries may all be used, and links in it.
    fs::create_directories(data() / "charts");
    scope->folders.push_back(data() / "charts");
    // The links are allowed as folders under their own names, so the path as written passes and a
    // refusal has to come from its resolved form.
    for (const char* name : {"folder-link", "proc-root", "chain"}) scope->folders.push_back(data() / "charts" / name);
    fs::create_symlink(outside(), data() / "charts/folder-link");
    // /proc/self/root is itself a link to the root directory, so this reaches the outside folder
    // by a path that does not begin with its name.
    fs::create_symlink("/proc/self/root" + outside().string(), data() / "charts/proc-root");
    // Takes three links to get out: chain, chain-2, then proc-root.
    fs::create_symlink(data() / "charts/chain-2", data() / "charts/chain");
    fs::create_symlink(data() / "charts/proc-root", data() / "charts/chain-2");
    fs::create_symlink(outside() / "Fox.marrowlace", data() / "charts/file-link.marrowlace");
    // This one lies directly in the charts folder, where a chart needs no scope entry.
    fs::create_symlink(outside() / "Fox.marrowlace", default_folder() / "file-link.marrowlace");
  }

  fs::path outside() const { return root / "outside"; }

  FileResult<Done> save(const fs::path& path, bool exclusive) {
    RawRequest request{std::span<const std::uint8_t>(body), {{"path", path.string()}}};
    if (exclusive) request.headers["exclusive"] = "1";
    return save_file_atomic(context, request);
  }

  // A member, because the request holds only a span over these bytes.
  std::vector<std::uint8_t> body = bytes_of("chart");
};

TEST_F(ChartScope, EveryChartCommandRefusesALinkLeadingOut) {
  // The last path names a file that does not exist, so the refusal must not depend on finding a
  // target.
  const fs::path through[] = {
      data() / "charts/folder-link/Fox.marrowlace", data() / "charts/proc-root/Fox.marrowlace",
      data() / "charts/chain/Fox.marrowlace",       data() / "charts/file-link.marrowlace",
      default_folder() / "file-link.marrowlace",    data() / "charts/folder-link/New.marrowlace",
  };
  // Kept for comparison at the end, where a path granted by a refused rename would show.
  const auto scope_before = scope->files;
  for (const fs::path& path : through) {
    SCOPED_TRACE(path.string());
    for (const bool exclusive : {false, true}) {
      const auto saved = save(path, exclusive);
      ASSERT_FALSE(saved.ok());
      EXPECT_EQ(saved.error().code, forbidden);
    }
    const auto renamed = rename_chart(context, path.string(), "Moved.marrowlace");
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(renamed.error().code, forbidden);
    // The link's target is not told.
    EXPECT_EQ(canonical_chart_path(context, path.string()), path.string());
  }
  // The listing would also show a "New" or "Moved" chart or a temporary file that had slipped out.
  EXPECT_EQ(root.names(outside()), std::vector<std::string>{"Fox.marrowlace"});
  EXPECT_EQ(read_text(outside() / "Fox.marrowlace"), "outside");
  EXPECT_EQ(scope->files, scope_before);
  EXPECT_TRUE(read_file_grants(context.places).empty());
  // Asking directly for the path to be remembered must grant nothing either.
  EXPECT_TRUE(remember_file_access(context, {(data() / "charts/folder-link/Fox.marrowlace").string()}).empty());
}

TEST_F(ChartScope, ALinkThatStaysInsideStillWorks) {
  fs::create_directories(data() / "charts/real");
  // Both the real folder and the link are allowed, since a path is judged as written and as
  // resolved.
  scope->folders.push_back(data() / "charts/real");
  scope->folders.push_back(data() / "charts/inner-link");
  fs::create_symlink(data() / "charts/real", data() / "charts/inner-link");
  ASSERT_TRUE(save(data() / "charts/inner-link/Owl.marrowlace", false).ok());
  // Read through the real folder, to prove that the save went to the link's target.
  EXPECT_EQ(read_text(data() / "charts/real/Owl.marrowlace"), "chart");
  // The charts folder reached through a link of its own is the charts folder.
  fs::create_symlink(root / "Documents", root / "docs-link");
  context.places.documents = root / "docs-link";
  // As written, the parent is the documents place plus the product name; once resolved, it matches
  // only the charts folder's resolved form.
  ASSERT_TRUE(save(root / "docs-link/Marrowlace/Hare.marrowlace", true).ok());
  EXPECT_EQ(read_text(default_folder() / "Hare.marrowlace"), "chart");
}

TEST_F(ChartScope, ANameOverTheLimitIsTooLongNotForbidden) {
  // 250 letters and the 11 bytes of the extension make 261, which is 6 over the limit.
  const std::string long_name = std::string(250, 'a') + ".marrowlace";
  const auto saved = save(default_folder() / long_name, false);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(to_json(saved.error()).dump(),
            R"({"kind":"nameTooLong","message":"a name in the path is longer than 255 bytes"})");
  write_text(default_folder() / "Owl.marrowlace", "owl");
  // The old name is fine here; the new one alone trips the limit.
  EXPECT_EQ(rename_chart(context, (default_folder() / "Owl.marrowlace").string(), long_name).error().code, nameTooLong);
}

TEST_F(ChartScope, AFolderWhereTheChartWasIsReportedAsNotAFile) {
  // The inner folder lets the last check show that the save did not clear the directory away.
  fs::create_directories(default_folder() / "Owl.marrowlace/inside");
  const auto saved = save(default_folder() / "Owl.marrowlace", false);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().code, notAFile);
  EXPECT_TRUE(fs::is_directory(default_folder() / "Owl.marrowlace/inside"));
}

}  // namespace
}  // namespace marrowlace::files
