/*
 * Packs a small made-up interface build from a temporary folder and checks the table that comes
 * out. The main test feeds the packed assets to the config module's own asset source, so the
 * compressed bytes are judged by what a reader gets back. The others cover the refusals and the
 * inline-element scan, which needs no folder.
 */
#include "tools/asset_packer/asset_packing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace marrowlace::packing {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel test programs apart. Tests within one process share the folder
// name, so SetUp clears it first.
class PackFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vq-pack-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    write("index.html", R"(<!doctype html><script type="module" src="/assets/App.js"></script>)");
    write("assets/b.js", "b()");
    write("assets/App.js", "app()");
    write("assets/a.css", "body{}");
    write("pdfjs/cmaps/x.bcmap", std::string(3000, 'z'));
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(PackFolder, EveryFileRoundTripsAndScriptsAreDigestedInKeyOrder) {
  // Quality 5 takes less work than the default 11 and decodes to the same bytes.
  auto packed = pack_folder(dir_, 5);
  ASSERT_TRUE(packed.ok()) << packed.error().message;
  const PackedTable& table = packed.value();
  ASSERT_EQ(table.assets.size(), 5u);
  EXPECT_EQ(table.pages, (std::vector<std::string>{"/index.html"}));

  std::vector<config::AssetEntry> entries;
  for (const auto& a : table.assets) entries.push_back({a.key, a.brotli, a.size});
  config::TableAssetSource source(config::AssetTable(entries, table.script_digests, {{"/index.html", {}}}));
  EXPECT_EQ(*source.asset_body("/pdfjs/cmaps/x.bcmap"), std::vector<std::uint8_t>(3000, 'z'));

  const auto digest_of = [](std::string_view s) {
    return config::sha256_source(std::vector<std::uint8_t>(s.begin(), s.end()));
  };
  ASSERT_EQ(table.script_digests.size(), 2u);
  EXPECT_EQ(table.script_digests[0].digest, digest_of("app()"));  // "/assets/App.js" < "/assets/b.js"
  EXPECT_EQ(table.script_digests[1].digest, digest_of("b()"));
  // The page's own list is empty, so both digests come from the table's scripts.
  EXPECT_EQ(source.page_digests("/index.html").size(), 2u);
}

TEST_F(PackFolder, RefusesAPageWithAnInlineElement) {
  // Replaces the good page from SetUp; packing stops at this page before anything is compressed.
  write("index.html", "<html><style>body{}</style></html>");
  auto packed = pack_folder(dir_, 5);
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error().code, PackError::inline_element);
}

TEST(InlineElements, AreFoundOnlyWithoutASource) {
  EXPECT_FALSE(has_inline_element("<script type=\"module\" crossorigin src=\"/a.js\"></script>"));
  EXPECT_FALSE(has_inline_element("<link rel=\"stylesheet\" href=\"/a.css\">"));
  // Comments are cut out before the search, and the word in the paragraph has no opening bracket
  // before it.
  EXPECT_FALSE(has_inline_element("<!-- no inline <script> or <style> here --><p>styles</p>"));
  // The page is lowered first, so upper-case tags are found too.
  EXPECT_TRUE(has_inline_element("<SCRIPT>alert(1)</SCRIPT>"));
  EXPECT_TRUE(has_inline_element("<style>p{}</style>"));
}

TEST(PackFolderErrors, MissingFolder) {
  // The folder is tested with an error code, so a missing path gives a result, not an exception.
  auto packed = pack_folder("/nonexistent/vq-dist");
  ASSERT_FALSE(packed.ok());
  EXPECT_EQ(packed.error().code, PackError::missing_folder);
}

}  // namespace
}  // namespace marrowlace::packing
