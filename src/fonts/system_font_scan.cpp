/*
 * Turns font folders into a sorted list of families plus an index from face key to file. Each file
 * is read into memory once and opened with FreeType; each face in it is named, judged by its
 * tables, given a key and put under its family name. When all files are done, each family is
 * sorted, freed of equal faces and given the properties of one representative face. The families
 * are then ordered by lower-case name and cut to the limit, while the key index stays complete.
 * One FreeType library serves the whole scan and must outlive the faces opened from it.
 */
#include "fonts/system_font_scan.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "fonts/sfnt_tables.h"
#include "fonts/unicode_text.h"

namespace marrowlace::fonts {

namespace fs = std::filesystem;

namespace {

// Counted in bytes of UTF-8 after trimming, not in characters: 200 is kept, 201 is left out.
constexpr std::size_t kMaxFamilyBytes = 200;

// FT_Done_FreeType also destroys faces still open, so a Face has to be released before its
// Library.
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// FreeType reads from `data` in place and does not copy it, so the buffer must stay alive and
// unchanged as long as the returned face. Null means that FreeType refused the bytes or the index.
Face open_face(FT_Library library, const std::vector<std::uint8_t>& data, FT_Long index) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), index, &face) != 0) return nullptr;
  return Face(face);
}

// Asks twice: the call without a buffer only reports the length, the second one fills a buffer of
// that size. A missing table gives nullopt, a present but empty one an empty vector.
std::optional<std::vector<std::uint8_t>> sfnt_table(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
  std::vector<std::uint8_t> table(length);
  if (length > 0 && FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) return std::nullopt;
  return table;
}

std::string name_text(const FT_SfntName& name) {
  // The name bytes have no terminating zero, so the length has to come from the record.
  const std::string_view raw(reinterpret_cast<const char*>(name.string), name.string_len);
  // Windows and Unicode names are UTF-16 big-endian; the rest (Macintosh
  // Roman for Latin names) are read as their ASCII part.
  if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE)
    return utf8_from_utf16be(raw);
  return valid_utf8(raw);
}

// The first family name: typographic family names when the face has any,
// else family names, the English (United States) one first.
std::string family_name(FT_Face face) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  // The search ends at the first id that has any name, so a typographic name in another language
  // still beats an English plain family name.
  for (const FT_UShort id : {TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_FONT_FAMILY}) {
    std::optional<std::string> first, english;
    for (FT_UInt i = 0; i < count; ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
      if (!first) first = name_text(name);
      if (!english && name.platform_id == TT_PLATFORM_MICROSOFT &&
          name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
        english = name_text(name);
    }
    if (english) return *english;
    if (first) return *first;
  }
  return {};
}

// For "  Padded  " the first kept position is 2 and the last 7, so 7 - 2 + 1 = 6 characters
// remain. Text of nothing but ASCII white space gives an empty string.
std::string trimmed(const std::string& text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto begin = text.find_first_not_of(kSpace);
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

// Kind, embedding and variability are kept per face until group_font_family picks the face that
// speaks for the family.
struct ScannedFace {
  SystemFontFace face;
  std::string kind;
  std::string embedding;
  bool variable = false;
};

// Returns nullopt for a face that does not belong in the list: one without a cmap, without all
// four test letters, or a symbol font. The key is left empty for scan_file to fill in.
std::optional<ScannedFace> judge_face(FT_Face face, const std::string& family) {
  static constexpr std::array<char32_t, 4> kLatin = {U'A', U'E', U'M', U'Z'};
  const auto cmap = sfnt_table(face, TTAG_cmap);
  if (!cmap || !maps_characters(*cmap, kLatin)) return std::nullopt;
  const auto os2_bytes = sfnt_table(face, TTAG_OS2);
  const auto os2 = os2_bytes ? std::optional<TableBytes>(*os2_bytes) : std::nullopt;
  if (is_symbol_font(*cmap, os2)) return std::nullopt;
  ScannedFace scanned;
  scanned.face.style = font_style(os2, (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0);
  scanned.face.weight = font_weight(os2, (face->style_flags & FT_STYLE_FLAG_BOLD) != 0);
  scanned.face.stretch = font_width(os2);
  scanned.kind = classify_font_kind(FT_IS_FIXED_WIDTH(face), os2, family);
  scanned.embedding = font_embedding(os2);
  // Only the presence of `fvar` counts; its contents are not read.
  scanned.variable = sfnt_table(face, TTAG_fvar).has_value();
  return scanned;
}

// `size` comes from an earlier stat. A file that has shrunk since then fails the read and gives
// nullopt; one that has grown is read up to `size`.
std::optional<std::vector<std::uint8_t>> read_whole(const fs::path& path, std::uint64_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data(size);
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return data;
}

using FacesByFamily = std::map<std::string, std::vector<ScannedFace>>;

void scan_file(FT_Library library, const fs::path& path, FacesByFamily& families,
               std::unordered_map<std::string, FaceLocation>& keys) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_size < 0) return;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // Checked before reading, so the limit also bounds the memory one file can take.
  if (size > kScanMaxFileBytes) return;
  // Times before 1970 are negative and would wrap to huge unsigned values, so they become 0.
  const std::uint64_t modified = info.st_mtim.tv_sec > 0 ? static_cast<std::uint64_t>(info.st_mtim.tv_sec) : 0;
  const auto data = read_whole(path, size);
  if (!data) return;
  // Face 0 tells how many faces the file holds, so a file whose face 0 can't be opened is skipped
  // whole. `data` is declared before the faces and so outlives them.
  const auto first = open_face(library, *data, 0);
  if (!first || !FT_IS_SFNT(first.get())) return;
  const auto count = static_cast<std::uint32_t>(std::max<FT_Long>(first->num_faces, 1));
  for (std::uint32_t index = 0; index < count; ++index) {
    // Face 0 is already open and is used again; the others are opened one at a time and released
    // at the end of their round.
    const auto face = index == 0 ? nullptr : open_face(library, *data, index);
    FT_Face current = index == 0 ? first.get() : face.get();
    if (current == nullptr) continue;
    const auto family = trimmed(family_name(current));
    if (family.empty() || family.size() > kMaxFamilyBytes || family.front() == '.') continue;
    auto scanned = judge_face(current, family);
    if (!scanned) continue;
    scanned->face.key = face_key(path, index, size, modified);
    // The key is stored before the move below empties `scanned`. It is stored for every accepted
    // face, also for one that grouping later drops as a duplicate.
    keys.insert_or_assign(scanned->face.key, FaceLocation{path, index});
    families[family].push_back(std::move(*scanned));
  }
}

// Needs at least one face, since the representative is read without a check; the map meets this by
// creating an entry only to add a face to it.
SystemFontFamily group_font_family(const std::string& name, std::vector<ScannedFace> faces) {
  const auto order = [](const ScannedFace& f) { return std::tie(f.face.style, f.face.weight, f.face.stretch); };
  // Styles compare as text, which puts italic before normal before oblique. The sort is stable, so
  // among equal faces the one scanned first stays in front and is the one `unique` keeps.
  std::ranges::stable_sort(faces, [&](const ScannedFace& a, const ScannedFace& b) { return order(a) < order(b); });
  const auto same = [&](const ScannedFace& a, const ScannedFace& b) { return order(a) == order(b); };
  faces.erase(std::unique(faces.begin(), faces.end(), same), faces.end());
  // Normal style counts first, then nearness to weight 400, then to width 5. Normal 900 gives (0,
  // 500, 0) and beats italic 400 with (1, 0, 0). On a tie the earlier face wins, so 300 is taken
  // before 500.
  const auto distance = [](const ScannedFace& f) {
    return std::make_tuple(f.face.style == "normal" ? 0 : 1, std::abs(int{f.face.weight} - 400),
                           std::abs(int{f.face.stretch} - 5));
  };
  const auto& representative =
      *std::ranges::min_element(faces, [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
  // The representative is a reference into `faces`, so its values are copied before the loop below
  // moves from that vector.
  SystemFontFamily family{name, representative.kind, representative.embedding, representative.variable, {}};
  for (auto& face : faces) family.faces.push_back(std::move(face.face));
  return family;
}

}  // namespace

std::string face_key(const fs::path& path, std::uint32_t index, std::uint64_t size, std::uint64_t modified) {
  const auto text = valid_utf8(path.native());
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  // The extra byte is the string's terminating zero, which keeps the end of the path apart from
  // the numbers.
  crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size() + 1);
  // 4 + 8 + 8 bytes, written by shifts so that the key is the same on a machine of any byte order.
  std::array<unsigned char, 20> numbers{};
  for (int b = 0; b < 4; ++b) numbers[b] = static_cast<unsigned char>(index >> (8 * b));
  for (int b = 0; b < 8; ++b) numbers[4 + b] = static_cast<unsigned char>(size >> (8 * b));
  for (int b = 0; b < 8; ++b) numbers[12 + b] = static_cast<unsigned char>(modified >> (8 * b));
  crypto_hash_sha256_update(&state, numbers.data(), numbers.size());
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string key;
  // 12 of the 32 digest bytes give 24 digits, the length is_face_key asks for.
  for (std::size_t i = 0; i < 12; ++i) {
    key.push_back(kHex[digest[i] >> 4]);
    key.push_back(kHex[digest[i] & 0xF]);
  }
  return key;
}

SystemFontScan scan_system_fonts(const std::vector<fs::path>& folders) {
  SystemFontScan scan;
  FT_Library raw = nullptr;
  // Without FreeType the answer is an empty scan, not an error.
  if (FT_Init_FreeType(&raw) != 0) return scan;
  const Library library(raw);
  FacesByFamily by_family;  // byte order of the names
  for (const auto& file : font_files(folders)) scan_file(library.get(), file, by_family, scan.keys);

  struct Named {
    std::string lower;
    SystemFontFamily family;
  };
  std::vector<Named> named;
  for (auto& [name, faces] : by_family)
    named.push_back({unicode_lower(name), group_font_family(name, std::move(faces))});
  // The map hands over names in byte order and the stable sort keeps that for equal lower-case
  // names, so "Velvet" comes before "velvet".
  std::ranges::stable_sort(named, {}, &Named::lower);
  if (named.size() > kMaxFamilies) named.resize(kMaxFamilies);
  for (auto& entry : named) scan.families.push_back(std::move(entry.family));
  return scan;
}

// ordered_json keeps the members in the order written here. No families gives an empty array, not
// null.
nlohmann::ordered_json families_json(const std::vector<SystemFontFamily>& families) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& family : families) {
    auto faces = nlohmann::ordered_json::array();
    for (const auto& face : family.faces)
      faces.push_back({{"key", face.key}, {"style", face.style}, {"weight", face.weight}, {"stretch", face.stretch}});
    list.push_back({{"family", family.family},
                    {"kind", family.kind},
                    {"embedding", family.embedding},
                    {"variable", family.variable},
                    {"faces", std::move(faces)}});
  }
  return list;
}

}  // namespace marrowlace::fonts
