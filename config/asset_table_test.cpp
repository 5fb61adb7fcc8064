/*
 * Checks the key order, the digest text and the refusal of bodies that cannot be unpacked.
 */
#include "config/asset_table.h"

#include <gtest/gtest.h>

namespace marrowlace::config {
namespace {

TEST(KeyOrder, IgnoresAsciiCaseThenFallsBackToBytes) {
  std::vector<std::string> keys = {"/b.js", "/A.js", "/a.js", "/C.js", "/assets/z.js"};
  std::sort(keys.begin(), keys.end(), key_less_ignoring_case);
  // "/a.js" precedes "/assets/z.js" because '.' sorts before 's'; "/A.js" precedes "/a.js" only
  // through the final byte comparison.
  EXPECT_EQ(keys, (std::vector<std::string>{"/A.js", "/a.js", "/assets/z.js", "/b.js", "/C.js"}));
}

TEST(Sha256Source, HasTheFixedForm) {
  const std::vector<std::uint8_t> empty;
  EXPECT_EQ(sha256_source(empty), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(AssetSource, CorruptBodyIsNotServed) {
  // Kept in a named variable because the entry holds only a view of these bytes.
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4};
  TableAssetSource source(AssetTable({{"/x.js", junk, 10}}, {}, {}));
  EXPECT_FALSE(source.asset_body("/x.js").has_value());
  EXPECT_FALSE(source.asset_body("/y.js").has_value());
}

}  // namespace
}  // namespace marrowlace::config
