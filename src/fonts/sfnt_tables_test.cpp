/*
 * Checks the sfnt table readers against small tables built byte by byte in memory. The helpers
 * write big-endian OS/2 and cmap bytes, so that each case sets only the fields its reader looks
 * at, and case tables pair those bytes with the expected answer. The last test damages such
 * tables, and a whole collection, at random and passes the result to the same readers.
 */
#include "fonts/sfnt_tables.h"

#include <gtest/gtest.h>

#include <random>

#include "fonts/font_tree.h"

namespace marrowlace::fonts {
namespace {

// An OS/2 table of `size` bytes with the fields the scan reads.
std::vector<std::uint8_t> os2(std::uint16_t version, std::uint16_t fs_type, int family_class, int panose_family,
                              int panose_serif, std::size_t size = 96) {
  std::vector<std::uint8_t> t(size, 0);
  // Writes big-endian, and only when both bytes fit: with size 9, put16(8, ...) is dropped because
  // byte 9 does not exist, which is how a table cut inside fsType is made.
  const auto put16 = [&](std::size_t at, std::uint16_t v) {
    if (at + 1 < t.size()) t[at] = static_cast<std::uint8_t>(v >> 8), t[at + 1] = static_cast<std::uint8_t>(v);
  };
  put16(0, version);
  put16(8, fs_type);
  // The family class is the high byte of a 16-bit field at 30; its low byte, the subclass, stays
  // 0.
  if (t.size() > 30) t[30] = static_cast<std::uint8_t>(family_class);
  if (t.size() > 32) t[32] = static_cast<std::uint8_t>(panose_family);
  if (t.size() > 33) t[33] = static_cast<std::uint8_t>(panose_serif);
  return t;
}

// The first source that gives an answer wins, so rows set later sources to something that would
// mislead: "Times" with class 8 must be sans, because the class is asked before the name.
TEST(ClassifyFontKind, FollowsMonoPanoseFamilyClassThenName) {
  struct Case {
    bool mono;
    int family_class, panose_family, panose_serif;
    std::size_t size;
    const char* family;
    const char* kind;
  };
  // PANOSE takes ten bytes from offset 32, so it needs a table of 42 bytes and the class one of
  // 32. Sizes 40 and 31 fall just short of these.
  const Case cases[] = {
      {true, 1, 2, 2, 96, "Any", "mono"},
      {false, 0, 2, 5, 96, "Any", "serif"},
      {false, 0, 2, 11, 96, "Any", "sans"},
      {false, 10, 2, 1, 96, "Any", "script"},  // serif style outside 2..15: family class
      {false, 0, 3, 0, 96, "Any", "script"},
      {false, 0, 4, 0, 96, "Any", "display"},
      {false, 7, 6, 0, 96, "Any", "serif"},  // another PANOSE family: family class
      {false, 8, 0, 0, 96, "Times", "sans"},
      {false, 9, 1, 0, 96, "Any", "display"},
      {false, 6, 0, 0, 96, "Any", "sans"},
      {false, 11, 0, 0, 96, "Any", "sans"},
      {false, 0, 0, 0, 96, "Fira Code", "mono"},
      {false, 0, 0, 0, 96, "Noto Sans Serif", "sans"},
      {false, 0, 0, 0, 96, "Notebook", "serif"},
      {false, 0, 0, 0, 96, "BRUSH Up", "script"},
      {false, 0, 0, 0, 96, "Plain", "sans"},
      {false, 5, 2, 5, 40, "Plain", "serif"},   // too short for PANOSE, long enough for the class
      {false, 5, 2, 5, 31, "Courier", "mono"},  // too short for either
  };
  for (const auto& c : cases) {
    const auto table = os2(4, 0, c.family_class, c.panose_family, c.panose_serif, c.size);
    EXPECT_EQ(classify_font_kind(c.mono, TableBytes(table), c.family), c.kind) << c.family << " " << c.family_class;
  }
  // With no OS/2 table at all, just the fixed-width flag and the name are left to decide.
  EXPECT_EQ(classify_font_kind(false, std::nullopt, "Old Roman"), "serif");
}

TEST(FontEmbedding, ReadsFsTypeByTableVersion) {
  struct Case {
    std::uint16_t version, fs_type;
    std::size_t size;
    const char* word;
  };
  // Versions 3 and 4 take two usage bits at once as unknown, while older tables get the least
  // restrictive one: fsType 12 is bits 4 and 8, unknown in version 4 but editable in version 1. In
  // 0x0108 the high bit is not a usage bit and does not change the answer.
  const Case cases[] = {
      {4, 0, 96, "installable"},     {4, 2, 96, "restricted"}, {4, 4, 96, "previewAndPrint"}, {3, 8, 96, "editable"},
      {4, 0x0108, 96, "editable"},   {4, 1, 96, "unknown"},    {4, 12, 96, "unknown"},        {1, 12, 96, "editable"},
      {2, 6, 96, "previewAndPrint"}, {0, 2, 96, "restricted"}, {1, 1, 96, "restricted"},      {4, 2, 9, "installable"},
  };
  for (const auto& c : cases) {
    const auto table = os2(c.version, c.fs_type, 0, 0, 0, c.size);
    EXPECT_EQ(font_embedding(TableBytes(table)), c.word) << c.version << " " << c.fs_type;
  }
  EXPECT_EQ(font_embedding(std::nullopt), "unknown");
}

// A cmap with one subtable per entry (platform, encoding, subtable bytes).
std::vector<std::uint8_t> cmap_of(const std::vector<std::tuple<int, int, std::vector<std::uint8_t>>>& entries) {
  std::vector<std::uint8_t> t = {0, 0, 0, static_cast<std::uint8_t>(entries.size())};
  // Subtables follow the 4-byte header and the 8-byte records. With two entries the first starts
  // at 4 + 16 = 20, and if it is a 32-byte format 4 table the second starts at 52.
  std::uint32_t offset = 4 + 8 * static_cast<std::uint32_t>(entries.size());
  for (const auto& [platform, encoding, data] : entries) {
    // Platform and encoding are 16-bit fields with a zero high byte, so values must stay below
    // 256.
    for (const int v : {platform, encoding}) t.push_back(0), t.push_back(static_cast<std::uint8_t>(v));
    for (int b = 3; b >= 0; --b) t.push_back(static_cast<std::uint8_t>(offset >> (8 * b)));
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (const auto& entry : entries) t.insert(t.end(), std::get<2>(entry).begin(), std::get<2>(entry).end());
  return t;
}

// Format 12 (or 13) with one group [first, last] starting at glyph 5.
std::vector<std::uint8_t> groups(int format, char32_t first, char32_t last) {
  // The length field says 28: this 16-byte header plus one 12-byte group.
  std::vector<std::uint8_t> t = {0, static_cast<std::uint8_t>(format), 0, 0, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 1};
  for (const std::uint32_t v : {std::uint32_t{first}, std::uint32_t{last}, 5u})
    for (int b = 3; b >= 0; --b) t.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
  return t;
}

// Format 4 with one segment [first, last] mapped by delta, plus the end segment.
std::vector<std::uint8_t> segment(std::uint16_t first, std::uint16_t last) {
  // Character plus delta, modulo 65536, gives the glyph, so `first` lands on glyph 1. For 'A' (65)
  // the delta is 65472, and 65 + 65472 = 65537 wraps to 1.
  const auto delta = static_cast<std::uint16_t>(1 - first);
  return {0,
          4,
          0,
          32,
          0,
          0,
          0,
          4,
          0,
          4,
          0,
          1,
          0,
          0,
          static_cast<std::uint8_t>(last >> 8),
          static_cast<std::uint8_t>(last),
          0xFF,
          0xFF,
          0,
          0,
          static_cast<std::uint8_t>(first >> 8),
          static_cast<std::uint8_t>(first),
          0xFF,
          0xFF,
          static_cast<std::uint8_t>(delta >> 8),
          static_cast<std::uint8_t>(delta),
          0,
          1,
          0,
          0,
          0,
          0};
}

TEST(MapsCharacters, UsesOnlyUnicodeSubtables) {
  const std::vector<char32_t> latin = {U'A', U'E', U'M', U'Z'};
  struct Case {
    const char* what;
    std::vector<std::uint8_t> cmap;
    bool maps;
  };
  // All four letters must be mapped, though not by one subtable: A to L in one and M to Z in
  // another is enough, while A to Y fails for lack of Z.
  const Case cases[] = {
      {"3/1 format 4", cmap_of({{3, 1, segment('A', 'Z')}}), true},
      {"0/3 format 4", cmap_of({{0, 3, segment('A', 'Z')}}), true},
      {"3/10 format 12", cmap_of({{3, 10, groups(12, 'A', 'Z')}}), true},
      {"3/10 format 13", cmap_of({{3, 10, groups(13, 'A', 'Z')}}), true},
      {"3/10 format 4", cmap_of({{3, 10, segment('A', 'Z')}}), false},
      {"1/0 only", cmap_of({{1, 0, segment('A', 'Z')}}), false},
      {"3/0 only", cmap_of({{3, 0, segment('A', 'Z')}}), false},
      {"split over two", cmap_of({{3, 1, segment('A', 'L')}, {0, 4, groups(12, 'M', 'Z')}}), true},
      {"A to Y", cmap_of({{3, 1, segment('A', 'Y')}}), false},
      {"cut short",
       [] {
         // Takes 10 of the subtable's 32 bytes away while its length field still says 32.
         auto t = cmap_of({{3, 1, segment('A', 'Z')}});
         t.resize(t.size() - 10);
         return t;
       }(),
       false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(maps_characters(c.cmap, latin), c.maps) << c.what;
  // A 3/0 subtable marks a symbol font only when no Unicode subtable stands beside it.
  EXPECT_TRUE(is_symbol_font(cmap_of({{3, 0, segment('A', 'Z')}}), std::nullopt));
  EXPECT_FALSE(is_symbol_font(cmap_of({{3, 0, segment('A', 'Z')}, {3, 1, segment('A', 'Z')}}), std::nullopt));
  EXPECT_FALSE(is_symbol_font({}, std::nullopt));
}

// Random damage to a made collection, cmap and OS/2: every reader answers
// within the data and never fails loudly.
TEST(TableReadersFuzz, SurviveDamagedInput) {
  const testing::FontTree tree;
  tree.make(nlohmann::json::array(
      {{{"path", "pair.ttc"}, {"collection", {{{"family", "One"}}, {{"family", "Two"}, {"weight", 700}}}}}}));
  const std::vector<std::vector<std::uint8_t>> seeds = {
      testing::file_bytes(tree.at("pair.ttc")),
      cmap_of({{3, 1, segment('A', 'Z')}, {3, 10, groups(12, 'A', 'Z')}, {0, 4, groups(13, 'a', 'z')}}),
      os2(4, 8, 5, 2, 5)};
  // Proves that the undamaged collection can be taken apart, so the rounds below start from input
  // that reaches the extraction code.
  ASSERT_TRUE(extract_collection_face(seeds[0], 1).has_value());
  const std::vector<char32_t> latin = {U'A', U'E', U'M', U'Z'};
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(83);
  for (int round = 0; round < 30000; ++round) {
    auto data = seeds[static_cast<std::size_t>(round) % seeds.size()];
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) {
      // Even rounds hit the first 64 bytes, where headers, counts and offsets are; odd rounds hit
      // any byte.
      const auto at = random() % (round % 2 == 0 ? std::min<std::size_t>(64, data.size()) : data.size());
      data[at] = static_cast<std::uint8_t>(random());
    }
    // Cutting comes after the flips, because it can leave no bytes at all and the modulo above
    // needs a size above zero.
    if (round % 5 == 0) data.resize(random() % (data.size() + 1));
    // Index 2 is past the end of the two-face seed, so the refusal path is exercised too.
    const auto face = extract_collection_face(data, static_cast<std::uint32_t>(random() % 3));
    if (face) {
      // A rebuilt face may exceed its input only by a 12-byte header and, for up to 200 tables, a
      // 16-byte record and 3 padding bytes each: 3812 bytes in all.
      EXPECT_LE(face->size(), data.size() + std::size_t{16 * 200 + 12 + 3 * 200});
    }
    // The same bytes go to every table reader whatever table they came from. The answers are
    // dropped; what counts is that each call returns.
    const TableBytes table(data);
    maps_characters(table, latin);
    is_symbol_font(table, table);
    classify_font_kind(false, table, "x");
    font_embedding(table);
    font_style(table, false);
    font_weight(table, false);
    font_width(table);
  }
}

}  // namespace
}  // namespace marrowlace::fonts
