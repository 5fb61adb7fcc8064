/*
 * Runs the scan and the key lookup on real files: small fonts made in a FontTree for each test,
 * plus installed Debian fonts where true data matters. Tests of the scan find their folders
 * through fontconfig, which the tree points at itself; tests of the byte requests use a
 * SystemFontsState, whose slot decides when a scan happens. Two tests compare results with Python,
 * one for the key hash and one for faces taken out of a collection.
 */
#include "fonts/system_fonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <numeric>
#include <random>

#include "fonts/font_tree.h"
#include "fonts/sfnt_tables.h"
#include "fonts/unicode_text.h"

namespace marrowlace::fonts {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FontTree;

// These fonts and collections must be installed at these paths for the tests that copy or read
// them.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path kUrw = "/usr/share/fonts/opentype/urw-base35";
const fs::path kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The scan as the program makes it: the folders come from fontconfig, which
// the tree's configuration points at its own folders.
SystemFontScan scan_tree() { return scan_system_fonts(font_folders()); }

std::vector<std::string> names(const SystemFontScan& scan) {
  std::vector<std::string> out;
  for (const auto& family : scan.families) out.push_back(family.family);
  return out;
}

// The pointer leads into `scan`, so the scan has to be held in a variable while it is used. Null
// means no such family.
const SystemFontFamily* family_named(const SystemFontScan& scan, std::string_view name) {
  for (const auto& family : scan.families)
    if (family.family == name) return &family;
  return nullptr;
}

// Gives style, weight and width in sorting order, as in "normal 700 5".
std::string face_text(const SystemFontFace& face) {
  return face.style + " " + std::to_string(face.weight) + " " + std::to_string(face.stretch);
}

TEST(FontFolders, AreTheConfiguredOnesInOrder) {
  const FontTree tree({"system", "user"});
  EXPECT_EQ(font_folders(), (std::vector<fs::path>{tree.at("system"), tree.at("user")}));
}

TEST(FontFiles, FollowLinksOnceAndTakeOnlyTheExactExtensions) {
  const FontTree tree;
  const auto fonts = tree.at("fonts");
  // Just the names matter here, so each file holds a single zero byte. The last three must be left
  // out: mixed case, another extension, and a name that merely contains .ttf.
  for (const auto* name : {"a.ttf", "b.TTF", "c.otf", "d.OTC", "e.ttc", "f.Ttf", "g.woff", "h.ttf.bak"})
    testing::write_bytes(fonts / "inner" / name, {0});
  fs::create_directory_symlink(fonts, fonts / "inner" / "loop");        // a loop back up
  fs::create_directory_symlink(fonts / "inner", tree.at("elsewhere"));  // the same real folder twice
  // The second folder leads to `inner`, which the walk of the first has already visited, so each
  // file must still appear once.
  const auto files = font_files({fonts, tree.at("elsewhere")});
  std::vector<std::string> found;
  for (const auto& file : files) found.push_back(file.filename().string());
  EXPECT_EQ(found, (std::vector<std::string>{"a.ttf", "b.TTF", "c.otf", "d.OTC", "e.ttc"}));
}

TEST(SystemFontScan, GroupsFamiliesAcrossFoldersAndKeepsCaseDifferentNamesApart) {
  const FontTree tree({"system", "user"});
  // The last font has both kinds of family name, and the typographic "Anvil" must win over "Anvil
  // Light". Ember is split over two folders and must come out as one family.
  tree.make(json::array({
      {{"path", "system/Ember-Regular.ttf"}, {"family", "Ember"}},
      {{"path", "user/Ember-Bold.ttf"}, {"family", "Ember"}, {"style", "Bold"}, {"weight", 700}},
      {{"path", "system/upper.ttf"}, {"family", "Velvet"}},
      {{"path", "user/lower.ttf"}, {"family", "velvet"}},
      {{"path", "user/typo.ttf"}, {"family", "Anvil Light"}, {"typographic", "Anvil"}, {"weight", 300}},
  }));
  const auto scan = scan_tree();
  // Velvet and velvet are equal in lower case, so byte order decides and the capital comes first.
  EXPECT_EQ(names(scan), (std::vector<std::string>{"Anvil", "Ember", "Velvet", "velvet"}));
  const auto* ember = family_named(scan, "Ember");
  ASSERT_NE(ember, nullptr);
  ASSERT_EQ(ember->faces.size(), 2u);
  EXPECT_EQ(face_text(ember->faces[0]), "normal 400 5");
  EXPECT_EQ(face_text(ember->faces[1]), "normal 700 5");
  EXPECT_EQ(scan.keys.at(ember->faces[1].key).path, tree.at("user/Ember-Bold.ttf"));
}

TEST(SystemFontScan, LeavesOutHiddenBlankLongSymbolAndNonLatinFaces) {
  const FontTree tree;
  // Exactly at the limit of 200 bytes; the entry with one more letter must disappear.
  const std::string longest(200, 'L');
  // Each font breaks one rule, except `longest` and Padded, which must stay, the latter without
  // its spaces. "AEM" lacks the Z that the Latin check needs.
  tree.make(json::array({
      {{"path", "fonts/dot.ttf"}, {"family", ".Hidden"}},
      {{"path", "fonts/blank.ttf"}, {"family", "   "}},
      {{"path", "fonts/long.ttf"}, {"family", longest + "L"}},
      {{"path", "fonts/longest.ttf"}, {"family", longest}},
      {{"path", "fonts/padded.ttf"}, {"family", "  Padded  "}},
      {{"path", "fonts/pictorial.ttf"}, {"family", "Pictorial"}, {"panose", {5, 0}}},
      {{"path", "fonts/symbolic.ttf"}, {"family", "Symbolic"}, {"family_class", 12}},
      {{"path", "fonts/symbolcmap.ttf"}, {"family", "Symbol Map"}, {"symbol_cmap", true}},
      {{"path", "fonts/nolatin.ttf"}, {"family", "No Latin"}, {"chars", "AEM"}},
  }));
  fs::copy_file(kUrw / "D050000L.otf", tree.at("fonts/D050000L.otf"));  // the dingbats
  // An ordinary text font from the same folder shows that the dingbats are dropped for what they
  // hold, not for their format or origin.
  fs::copy_file(kUrw / "NimbusSans-Regular.otf", tree.at("fonts/NimbusSans-Regular.otf"));
  const auto scan = scan_tree();
  EXPECT_EQ(names(scan), (std::vector<std::string>{longest, "Nimbus Sans", "Padded"}));
  // Faces left out are not reachable by any key either.
  EXPECT_EQ(scan.keys.size(), 3u);
}

TEST(SystemFontScan, OrdersFacesAndChoosesTheRepresentative) {
  const FontTree tree;
  // In Order, the italic and the bold carry other values (a display PANOSE, restricted embedding),
  // so a wrong choice of representative would show in the checks below.
  tree.make(json::array({
      {{"path", "fonts/1.ttf"}, {"family", "Order"}, {"italic", true}, {"panose", {4, 0}}},
      {{"path", "fonts/2.ttf"}, {"family", "Order"}, {"weight", 700}, {"fs_type", 2}},
      {{"path", "fonts/3.ttf"}, {"family", "Order"}, {"panose", {2, 5}}, {"fvar", true}, {"fs_type", 8}},
      {{"path", "fonts/4.ttf"}, {"family", "Heavy"}, {"italic", true}},
      {{"path", "fonts/5.ttf"}, {"family", "Heavy"}, {"weight", 900}, {"mono", true}},
      {{"path", "fonts/6.ttf"}, {"family", "Heavy"}, {"oblique", true}, {"width", 3}},
  }));
  const auto scan = scan_tree();
  const auto* order = family_named(scan, "Order");
  ASSERT_NE(order, nullptr);
  std::vector<std::string> faces;
  for (const auto& face : order->faces) faces.push_back(face_text(face));
  EXPECT_EQ(faces, (std::vector<std::string>{"italic 400 5", "normal 400 5", "normal 700 5"}));
  // All three come from 3.ttf, the normal 400 face, whose distance is (0, 0, 0); the bold has (0,
  // 300, 0) and the italic (1, 0, 0).
  EXPECT_EQ(order->kind, "serif");
  EXPECT_EQ(order->embedding, "editable");
  EXPECT_TRUE(order->variable);

  const auto* heavy = family_named(scan, "Heavy");
  ASSERT_NE(heavy, nullptr);
  faces.clear();
  for (const auto& face : heavy->faces) faces.push_back(face_text(face));
  // Style orders the faces before weight does, which is why the 900 stands between two 400s.
  EXPECT_EQ(faces, (std::vector<std::string>{"italic 400 5", "normal 900 5", "oblique 400 3"}));
  EXPECT_EQ(heavy->kind, "mono");  // from normal 900
}

TEST(SystemFontScan, TheFirstPathWinsAnEqualFace) {
  const FontTree tree;
  // The b file is listed first here, but font_files sorts by path, so the face under a is scanned
  // first and kept.
  tree.make(json::array({
      {{"path", "fonts/b/twin.ttf"}, {"family", "Twin"}},
      {{"path", "fonts/a/twin.ttf"}, {"family", "Twin"}},
  }));
  const auto scan = scan_tree();
  ASSERT_EQ(scan.families.size(), 1u);
  ASSERT_EQ(scan.families[0].faces.size(), 1u);
  EXPECT_EQ(scan.keys.at(scan.families[0].faces[0].key).path, tree.at("fonts/a/twin.ttf"));
  EXPECT_EQ(scan.keys.size(), 2u);  // the later file's face keeps its key
}

TEST(SystemFontScan, ReadsTheDebianFontsAndCollections) {
  const FontTree tree;
  for (const auto* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSerif-Italic.ttf"})
    fs::copy_file(kDejaVu / name, tree.at(std::string("fonts/") + name));
  fs::copy_file(kWqy, tree.at("fonts/wqy-microhei.ttc"));
  // Goes through the JSON, so the scan and the list answer are checked together.
  const auto list = families_json(scan_tree().families);
  std::vector<std::string> summary;
  for (const auto& family : list)
    summary.push_back(family["family"].get<std::string>() + " " + family["kind"].get<std::string>() + " " +
                      std::to_string(family["faces"].size()));
  // The collection yields two families with one face each, so its faces past the first are opened
  // too.
  EXPECT_EQ(summary, (std::vector<std::string>{"DejaVu Sans sans 2", "DejaVu Sans Mono mono 1", "DejaVu Serif serif 1",
                                               "WenQuanYi Micro Hei sans 1", "WenQuanYi Micro Hei Mono sans 1"}));
  // Keys in order, as the interface reads them.
  std::vector<std::string> keys;
  for (const auto& [key, value] : list[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"family", "kind", "embedding", "variable", "faces"}));
  // Within a face object the key must come first as well.
  EXPECT_EQ(list[0]["faces"][1].dump().substr(0, 8), "{\"key\":\"");
}

TEST(SystemFontBytes, RefusesMalformedKeysBeforeAnyWork) {
  // The folder callback runs once per scan, so counting its calls counts the scans.
  SystemFontsState state;
  int scans = 0;
  state.folders = [&] {
    ++scans;
    return std::vector<fs::path>{};
  };
  // In turn: 23 characters, 25 characters, capitals, a letter past f, and nothing at all.
  for (const auto* key : {"0123456789abcdef0123456", "0123456789abcdef012345678", "0123456789ABCDEF01234567",
                          "0123456789abcdeg01234567", ""})
    EXPECT_EQ(system_font_bytes(state, key).error().message, "not a font key") << key;
  EXPECT_EQ(scans, 0);
  // The first well-formed key finds the slot empty and causes a scan. With no folders that scan
  // has no faces, so the key is unknown.
  EXPECT_EQ(system_font_bytes(state, "0123456789abcdef01234567").error().message,
            "that font is no longer on this computer");
  EXPECT_EQ(scans, 1);
  // A stored scan without families still fills the slot, so the second request does not scan
  // again.
  EXPECT_EQ(system_font_bytes(state, "0123456789abcdef01234567").error().message,
            "that font is no longer on this computer");
  EXPECT_EQ(scans, 1);  // the bytes command never rescans
}

TEST(SystemFontBytes, ATouchedFileGetsNewKeysOnlyAfterARescan) {
  const FontTree tree;
  tree.make(json::array({{{"path", "fonts/touched.ttf"}, {"family", "Touched"}}}));
  SystemFontsState state;
  const auto old_key = stored_scan(state, false)->families.at(0).faces.at(0).key;
  EXPECT_TRUE(system_font_bytes(state, old_key).ok());
  // The key holds the time in whole seconds, so a full hour makes sure that it changes.
  fs::last_write_time(tree.at("fonts/touched.ttf"), fs::file_time_type::clock::now() + std::chrono::hours(1));
  // The lookup goes by the stored key and the read by the path; neither compares the file's time
  // again.
  EXPECT_TRUE(system_font_bytes(state, old_key).ok());  // the stored scan still holds it
  const auto new_key = stored_scan(state, true)->families.at(0).faces.at(0).key;
  EXPECT_NE(new_key, old_key);
  EXPECT_EQ(system_font_bytes(state, old_key).error().message, "that font is no longer on this computer");
  // A plain font is returned as the whole file, byte for byte.
  EXPECT_EQ(system_font_bytes(state, new_key).value(), testing::file_bytes(tree.at("fonts/touched.ttf")));
}

TEST(SystemFontBytes, ListsA60MiBFileButRefusesItsBytes) {
  const FontTree tree;
  tree.make(json::array({{{"path", "fonts/big.ttf"}, {"family", "Big"}}}));
  auto bytes = testing::file_bytes(tree.at("fonts/big.ttf"));
  // 62,914,560 bytes lie between the limit for bytes (50,331,648) and the one for scanning
  // (100,663,296). The zeros go at the end, so the table offsets in front stay right.
  bytes.resize(60u << 20, 0);
  testing::write_bytes(tree.at("fonts/big.ttf"), bytes);
  SystemFontsState state;
  const auto scan = stored_scan(state, false);
  ASSERT_EQ(names(*scan), std::vector<std::string>{"Big"});
  EXPECT_EQ(system_font_bytes(state, scan->families[0].faces[0].key).error().message, "the font file is too large");
}

TEST(SystemFontBytes, AnswersReadFailuresWithTheirTexts) {
  const FontTree tree;
  tree.make(json::array({{{"path", "fonts/plain.ttf"}, {"family", "Plain"}}}));
  const auto plain = tree.at("fonts/plain.ttf");
  // The file is sound, but a plain font has no face 1.
  EXPECT_EQ(read_face_bytes({plain, 1}).error().message, "the font file can't be read");
  EXPECT_EQ(read_face_bytes({tree.at("fonts/gone.ttf"), 0}).error().message, "the font file can't be read");
  // A header of 12 bytes that announces 9 faces and ends before their offsets. Index 3 is within
  // the announced count, so it is the missing data that has to be noticed.
  testing::write_bytes(tree.at("fonts/bad.ttc"), {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 9});
  EXPECT_EQ(read_face_bytes({tree.at("fonts/bad.ttc"), 3}).error().message, "the font collection can't be read");
}

TEST(SystemFontScan, CutsTheListTo5000FamiliesInLowerCaseOrder) {
  const FontTree tree;
  tree.make(json::array({{{"path", "seed.ttf"}, {"family", "Fam00000"}}}));
  const auto seed = testing::file_bytes(tree.at("seed.ttf"));
  // Copies whose family differs in its digits and the case of its first
  // letter, patched in both the Macintosh and the Windows name records.
  const auto patch = [&](std::vector<std::uint8_t> bytes, const std::string& name) {
    const std::string from = "Fam00000";
    for (std::size_t at = 0; at + from.size() <= bytes.size(); ++at) {
      if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)))
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
      // The Windows record is UTF-16 big-endian, a zero byte before each ASCII letter, so a match
      // spans 16 bytes and only the odd ones are rewritten.
      if (at + 2 * from.size() <= bytes.size()) {
        bool wide = true;
        for (std::size_t i = 0; i < from.size() && wide; ++i)
          wide = bytes[at + 2 * i] == 0 && bytes[at + 2 * i + 1] == static_cast<std::uint8_t>(from[i]);
        if (wide)
          for (std::size_t i = 0; i < name.size(); ++i) bytes[at + 2 * i + 1] = static_cast<std::uint8_t>(name[i]);
      }
    }
    return bytes;
  };
  std::vector<int> numbers(6000);
  std::iota(numbers.begin(), numbers.end(), 0);
  // Files are created in a mixed but repeatable order, so the result can't rest on the order of
  // creation.
  std::ranges::shuffle(numbers, std::mt19937(7));
  for (const int n : numbers) {
    char name[9];
    // Eight characters and the terminating zero fill the 9 bytes: 7 becomes "fam00007" and 8
    // becomes "Fam00008". In byte order all the capitals would come first, so only a lower-case
    // sort mixes the two kinds.
    std::snprintf(name, sizeof name, "%cam%05d", n % 2 ? 'f' : 'F', n);
    testing::write_bytes(tree.at("fonts/" + std::string(name) + ".ttf"), patch(seed, name));
  }
  const auto scan = scan_tree();
  ASSERT_EQ(scan.families.size(), kMaxFamilies);
  // Samples eleven places, 0 to 4990, at odd and even numbers alike, which covers both cases of
  // the first letter.
  for (std::size_t i = 0; i < kMaxFamilies; i += 499) {
    char name[9];
    std::snprintf(name, sizeof name, "fam%05zu", i);
    EXPECT_EQ(unicode_lower(scan.families[i].family), name);
  }
  // The last name kept is number 4999; 5000 and above are cut.
  EXPECT_EQ(scan.families.back().family, "fam04999");
  EXPECT_EQ(scan.keys.size(), 6000u);  // faces of cut families keep their keys
}

TEST(FaceKey, MatchesPythonHashlib) {
  // Holds a valid two-byte character and a lone 0xFF, which is not UTF-8 and must be hashed as
  // U+FFFD.
  const std::string path = "/fonts/caf\xc3\xa9/bad\xff.ttf";
  const auto key = face_key(path, 2, 123456, 1'700'000'000);
  // '<IQQ' packs a 32-bit and two 64-bit numbers, little-endian and without padding, the same 20
  // bytes face_key builds. Python writes the replacement character out, so it does not depend on
  // the C++ conversion.
  const std::string script =
      "import hashlib,struct,sys;"
      "p='/fonts/caf\\u00e9/bad\\ufffd.ttf'.encode();"
      "print(hashlib.sha256(p+b'\\0'+struct.pack('<IQQ',2,123456,1700000000)).hexdigest()[:24])";
  const FontTree tree;
  ASSERT_EQ(testing::run("/usr/bin/python3 -c \"" + script + "\" > '" + tree.at("key").string() + "'"), 0);
  const auto expected = testing::file_bytes(tree.at("key"));
  // Python's print ends the line, hence the added newline.
  EXPECT_EQ(key + "\n", std::string(expected.begin(), expected.end()));
}

TEST(CollectionFace, ReadsBackInFontToolsWithTheSameTablesInOrder) {
  const FontTree tree;
  // A real collection is used because its faces carry the full set of tables that fontTools
  // expects.
  const auto collection = testing::file_bytes(kWqy);
  for (const std::uint32_t index : {0u, 1u}) {
    const auto face = extract_collection_face(collection, index);
    ASSERT_TRUE(face.has_value());
    const auto out = tree.at("face" + std::to_string(index) + ".ttf");
    testing::write_bytes(out, *face);
    // fontTools reads the face alone; its tables, in directory order, equal
    // the collection face's, and each starts on a 4-byte boundary.
    const std::string script =
        "import struct, sys\n"
        "from fontTools.ttLib import TTFont\n"
        "from fontTools.ttLib.sfnt import SFNTReader\n"
        "def directory(data, start):\n"
        "    count = struct.unpack('>H', data[start + 4:start + 6])[0]\n"
        "    return [struct.unpack('>4sLLL', data[start + 12 + 16 * i:start + 28 + 16 * i]) for i in range(count)]\n"
        "face = open(sys.argv[1], 'rb').read(); whole = open(sys.argv[2], 'rb').read()\n"
        "index = int(sys.argv[3])\n"
        "start = struct.unpack('>L', whole[12 + 4 * index:16 + 4 * index])[0]\n"
        "mine, theirs = directory(face, 0), directory(whole, start)\n"
        "assert [t[0] for t in mine] == [t[0] for t in theirs]\n"
        "assert all(t[2] % 4 == 0 for t in mine)\n"
        "r = SFNTReader(open(sys.argv[1], 'rb'))\n"
        "rc = SFNTReader(open(sys.argv[2], 'rb'), fontNumber=index)\n"
        "assert all(r[t] == rc[t] for t in rc.tables)\n"
        "TTFont(sys.argv[1])['name'].getDebugName(1)\n";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts.
    std::ofstream(tree.at("check.py")) << script;
    // A failed assert in the script ends Python with a non-zero status, which fails this check.
    EXPECT_EQ(testing::run("/usr/bin/python3 '" + tree.at("check.py").string() + "' '" + out.string() + "' '" +
                           kWqy.string() + "' " + std::to_string(index)),
              0);
  }
  // The collection has two faces, so index 2 is the first one past the end.
  EXPECT_FALSE(extract_collection_face(collection, 2).has_value());
}

}  // namespace
}  // namespace marrowlace::fonts
