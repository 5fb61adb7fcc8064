/*
 * Answers questions about a font face from its raw table bytes and copies one face out of a
 * collection. Character lookups go from `subtables`, which gives views into `cmap`, to `glyph_of`,
 * which picks the lookup by format; glyph 0 means "not mapped" throughout. The `OS/2` questions
 * read single fields and turn to a flag, the family name or a default when a field is absent.
 * Views borrow the caller's bytes, which must outlive them, while the extracted face is a fresh
 * copy.
 */
#include "fonts/sfnt_tables.h"

#include <algorithm>
#include <array>

#include "fonts/unicode_text.h"

namespace marrowlace::fonts {

namespace {

// Big-endian reads that answer nothing outside the data; offsets are 64-bit
// so that an offset plus a length read from the file can never wrap.
std::optional<std::uint32_t> u8_at(TableBytes data, std::uint64_t at) {
  if (at >= data.size()) return std::nullopt;
  return data[at];
}

std::optional<std::uint32_t> u16_at(TableBytes data, std::uint64_t at) {
  if (at + 2 > data.size()) return std::nullopt;
  return (std::uint32_t{data[at]} << 8) | data[at + 1];
}

std::optional<std::uint32_t> u32_at(TableBytes data, std::uint64_t at) {
  if (at + 4 > data.size()) return std::nullopt;
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) | (std::uint32_t{data[at + 2]} << 8) |
         data[at + 3];
}

struct Subtable {
  std::uint32_t platform;
  std::uint32_t encoding;
  TableBytes data;  // from the subtable's format field to the end of `cmap`
};

// Records are 8 bytes each after a 4-byte header. A record cut off by the end of the table ends
// the walk, since later ones lie further out, while an offset outside the table drops just that
// subtable.
std::vector<Subtable> subtables(TableBytes cmap) {
  std::vector<Subtable> found;
  const auto count = u16_at(cmap, 2);
  if (!count) return found;
  for (std::uint64_t i = 0; i < *count; ++i) {
    const std::uint64_t record = 4 + 8 * i;
    const auto platform = u16_at(cmap, record);
    const auto encoding = u16_at(cmap, record + 2);
    const auto offset = u32_at(cmap, record + 4);
    if (!platform || !encoding || !offset) break;
    if (*offset >= cmap.size()) continue;
    found.push_back({*platform, *encoding, cmap.subspan(*offset)});
  }
  return found;
}

// Finds the first segment whose end is not below `c`, which relies on segments being sorted by
// end; if `c` lies before that segment's start it falls in a gap and has no glyph. The format
// holds 16-bit codes, so larger ones are turned away first.
std::uint32_t glyph_format4(TableBytes t, char32_t c) {
  const auto seg_x2 = u16_at(t, 6);
  if (!seg_x2 || c > 0xFFFF) return 0;
  // `seg_x2` is twice the segment count, hence the byte length of each parallel array, and two
  // padding bytes follow the ends. With two segments it is 4, so ends begin at 14, starts at 20,
  // deltas at 24 and ranges at 28.
  const std::uint64_t ends = 14, starts = 16 + std::uint64_t{*seg_x2};
  const std::uint64_t deltas = starts + *seg_x2, ranges = deltas + *seg_x2;
  for (std::uint64_t s = 0; s < *seg_x2 / 2; ++s) {
    const auto end = u16_at(t, ends + 2 * s);
    const auto start = u16_at(t, starts + 2 * s);
    const auto delta = u16_at(t, deltas + 2 * s);
    const auto range = u16_at(t, ranges + 2 * s);
    if (!end || !start || !delta || !range) return 0;
    if (c > *end) continue;
    if (c < *start) return 0;
    // The sum wraps at 16 bits, which lets a delta act as a negative number: 0x41 + 0xFFC2 =
    // 0x10003, giving glyph 3.
    if (*range == 0) return (c + *delta) & 0xFFFF;
    // The range value is a byte distance from its own position. With `ranges` 28, segment 1, value
    // 8 and `c` three past the start, the glyph is read at 28 + 2 + 8 + 6 = 44.
    const auto glyph = u16_at(t, ranges + 2 * s + *range + 2 * (std::uint64_t{c} - *start));
    // Tested before the delta is added, or a missing glyph would turn into a real one.
    if (!glyph || *glyph == 0) return 0;
    return (*glyph + *delta) & 0xFFFF;
  }
  return 0;
}

std::uint32_t glyph_format12_13(TableBytes t, char32_t c, bool many_to_one) {
  const auto groups = u32_at(t, 12);
  if (!groups) return 0;
  for (std::uint64_t g = 0; g < *groups; ++g) {
    const std::uint64_t at = 16 + 12 * g;
    const auto start = u32_at(t, at);
    const auto end = u32_at(t, at + 4);
    const auto glyph = u32_at(t, at + 8);
    // Also bounds the loop: however large the claimed group count, it stops at the first record
    // past the data.
    if (!start || !end || !glyph) return 0;
    // For a group starting at 0x1F600 with glyph 50, the character 0x1F602 gives 52 in format 12,
    // but 50 in format 13, where the whole group shares one glyph.
    if (c >= *start && c <= *end) return many_to_one ? *glyph : *glyph + (c - *start);
  }
  return 0;
}

std::uint32_t glyph_of(TableBytes t, char32_t c) {
  const auto format = u16_at(t, 0);
  if (!format) return 0;
  switch (*format) {
    case 0:
      return c < 256 ? u8_at(t, 6 + std::uint64_t{c}).value_or(0) : 0;
    case 4:
      return glyph_format4(t, c);
    case 6: {
      const auto first = u16_at(t, 6);
      const auto count = u16_at(t, 8);
      // The test against `first` comes before the subtraction, which is unsigned and would wrap.
      // With first 32 and count 95, 126 is index 94 and is read at 198, while 127 is outside.
      if (!first || !count || c < *first || c - *first >= *count) return 0;
      return u16_at(t, 10 + 2 * std::uint64_t{c - *first}).value_or(0);
    }
    case 12:
      return glyph_format12_13(t, c, false);
    case 13:
      return glyph_format12_13(t, c, true);
    default:
      return 0;
  }
}

bool is_unicode_subtable(const Subtable& s) {
  if (s.platform == 0) return true;
  if (s.platform != 3) return false;
  if (s.encoding == 1) return true;
  const auto format = u16_at(s.data, 0);
  return s.encoding == 10 && format && (*format == 12 || *format == 13);
}

// `min_size` is where the whole field ends, so a partly present field counts as absent: 42 for the
// ten PANOSE bytes from 32, 32 for the family class at 30, whose high byte is the class.
std::optional<std::uint32_t> os2_byte(std::optional<TableBytes> os2, std::uint64_t at, std::uint64_t min_size) {
  if (!os2 || os2->size() < min_size) return std::nullopt;
  return u8_at(*os2, at);
}

std::string kind_from_family_class(std::uint32_t family_class) {
  if ((family_class >= 1 && family_class <= 5) || family_class == 7) return "serif";
  if (family_class == 9) return "display";
  if (family_class == 10) return "script";
  return "sans";
}

// The first group with a matching word wins, so order matters: "Sans Serif" is caught by "sans"
// before "serif" is tried, and "Sans Mono" is mono. The words must be lower case, as the name is
// lowered first.
std::string kind_from_name(std::string_view family) {
  struct Group {
    std::vector<std::string_view> words;
    std::string_view kind;
  };
  static const std::array<Group, 4> groups = {{
      {{"mono", "courier", "consol", "code"}, "mono"},
      {{"sans", "grotesk", "gothic"}, "sans"},
      {{"serif", "times", "garamond", "georgia", "baskerville", "caslon", "bodoni", "didot", "palatino", "cambria",
        "antiqua", "roman", "book"},
       "serif"},
      {{"script", "hand", "brush", "chancery", "calligraph"}, "script"},
  }};
  const auto lower = unicode_lower(family);
  for (const auto& group : groups) {
    for (const auto word : group.words) {
      if (lower.find(word) != std::string::npos) return std::string(group.kind);
    }
  }
  return "sans";
}

}  // namespace

// Different characters may be found in different subtables. An empty list of characters is true
// even for an empty table.
bool maps_characters(TableBytes cmap, std::span<const char32_t> characters) {
  const auto tables = subtables(cmap);
  for (const char32_t c : characters) {
    bool mapped = false;
    for (const auto& table : tables) {
      if (is_unicode_subtable(table) && glyph_of(table.data, c) != 0) {
        mapped = true;
        break;
      }
    }
    if (!mapped) return false;
  }
  return true;
}

bool is_symbol_font(TableBytes cmap, std::optional<TableBytes> os2) {
  const auto tables = subtables(cmap);
  // The check for emptiness is needed because `all_of` is true for an empty list.
  const bool symbol_cmap = !tables.empty() && std::ranges::all_of(tables, [](const Subtable& s) {
    return s.platform == 3 && s.encoding == 0;
  });
  if (symbol_cmap) return true;
  // An absent byte compares unequal to a number, so a missing table falls through to false.
  if (os2_byte(os2, 32, 42) == 5u) return true;
  return os2_byte(os2, 30, 32) == 12u;
}

// Sources are tried from most to least specific. PANOSE family types 0 and 1 say nothing useful,
// so they pass on to the family class, and a class of 0 passes on to the name.
std::string classify_font_kind(bool monospaced, std::optional<TableBytes> os2, std::string_view family) {
  if (monospaced) return "mono";
  const auto family_type = os2_byte(os2, 32, 42);
  const auto family_class = os2_byte(os2, 30, 32);
  if (family_type && *family_type >= 2) {
    // Serif styles 2 to 10 and 11 to 15 settle the kind before the family class is looked at:
    // style 11 gives "sans" even with class 1. Styles 0 and 1 leave it to the class below.
    if (*family_type == 2) {
      const auto serif = os2_byte(os2, 33, 42).value_or(0);
      if (serif >= 2 && serif <= 10) return "serif";
      if (serif >= 11 && serif <= 15) return "sans";
    } else if (*family_type == 3) {
      return "script";
    } else if (*family_type == 4) {
      return "display";
    }
    // Reached with a PANOSE type that did not settle the kind; a missing class then gives "sans",
    // and the name is not consulted.
    return kind_from_family_class(family_class.value_or(0));
  }
  if (family_class && *family_class != 0) return kind_from_family_class(*family_class);
  return kind_from_name(family);
}

std::string font_embedding(std::optional<TableBytes> os2) {
  if (!os2) return "unknown";
  const auto fs_type = os2->size() >= 10 ? u16_at(*os2, 8).value_or(0) : 0;
  const auto usage = fs_type & 0xF;
  const auto version = u16_at(*os2, 0).value_or(0);
  // From version 3 the usage bits exclude one another, so a combination such as 12 is "unknown".
  if (version >= 3) {
    switch (usage) {
      case 0:
        return "installable";
      case 2:
        return "restricted";
      case 4:
        return "previewAndPrint";
      case 8:
        return "editable";
      default:
        return "unknown";
    }
  }
  // Older tables may combine bits, and the least restrictive one wins: 12 is "editable" and 6 is
  // "previewAndPrint".
  if (usage == 0) return "installable";
  if (usage & 8) return "editable";
  if (usage & 4) return "previewAndPrint";
  return "restricted";
}

std::string font_style(std::optional<TableBytes> os2, bool italic_flag) {
  const auto selection = os2 ? u16_at(*os2, 62) : std::nullopt;
  if (!selection) return italic_flag ? "italic" : "normal";
  // Tested before the italic bit because a face may set both: 0x201 is "oblique".
  if (*selection & (1u << 9)) return "oblique";
  return (*selection & 1u) ? "italic" : "normal";
}

// The stored value is returned as it is, without a clamp; a table too short to hold it counts as
// absent.
std::uint16_t font_weight(std::optional<TableBytes> os2, bool bold_flag) {
  const auto weight = os2 ? u16_at(*os2, 4) : std::nullopt;
  if (!weight) return bold_flag ? 700 : 400;
  return static_cast<std::uint16_t>(*weight);
}

std::uint16_t font_width(std::optional<TableBytes> os2) {
  const auto width = os2 ? u16_at(*os2, 6) : std::nullopt;
  if (!width) return 5;
  // Out-of-range values move to the nearest end: 0 becomes 1 and 12 becomes 9.
  return static_cast<std::uint16_t>(std::clamp<std::uint32_t>(*width, 1, 9));
}

bool is_collection(TableBytes data) {
  return data.size() > 3 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f';
}

// Works in two passes: the first checks every table record and adds up the size, the second copies
// into a buffer of exactly that size. The copies need no checks of their own because of the first
// pass, so a new read in the second needs a matching check above.
std::optional<std::vector<std::uint8_t>> extract_collection_face(TableBytes data, std::uint32_t index) {
  if (data.size() < 12 || !is_collection(data)) return std::nullopt;
  const auto num_fonts = u32_at(data, 8);
  if (!num_fonts || index >= *num_fonts || *num_fonts > 10'000) return std::nullopt;
  if (data.size() < 16 + 4 * std::uint64_t{index}) return std::nullopt;
  const auto start = u32_at(data, 12 + 4 * std::uint64_t{index});
  if (!start || data.size() < std::uint64_t{*start} + 6) return std::nullopt;
  const auto num_tables = u16_at(data, std::uint64_t{*start} + 4);
  if (!num_tables || *num_tables < 1 || *num_tables > 200) return std::nullopt;

  struct Record {
    std::uint64_t at;  // the record in the collection
    std::uint64_t offset;
    std::uint64_t length;
  };
  std::vector<Record> records;
  std::uint64_t out_size = 12 + 16 * std::uint64_t{*num_tables};
  for (std::uint64_t i = 0; i < *num_tables; ++i) {
    const std::uint64_t at = std::uint64_t{*start} + 12 + 16 * i;
    if (at + 16 > data.size()) return std::nullopt;
    // Both reads can be dereferenced because the whole 16-byte record was just checked. Table
    // offsets count from the start of the collection, not of the face.
    const std::uint64_t offset = *u32_at(data, at + 8);
    const std::uint64_t length = *u32_at(data, at + 12);
    if (offset + length > data.size()) return std::nullopt;
    records.push_back({at, offset, length});
    // Rounds up to a multiple of 4, so 5 bytes take 8 and 8 stay 8.
    out_size += (length + 3) / 4 * 4;
  }
  // One face's tables never overlap, so their data fits in the file; a
  // directory that claims more (tables repeated or overlapping) is refused
  // before anything is allocated.
  if (std::uint64_t{*start} + 12 > data.size() ||
      out_size > data.size() + 16 * std::uint64_t{*num_tables} + 12 + 3 * std::uint64_t{*num_tables})
    return std::nullopt;

  // Zero-filled, so the padding after each table needs no separate write.
  std::vector<std::uint8_t> out(out_size, 0);
  // The 12-byte header can be copied unchanged, since the face keeps its number of tables.
  std::copy_n(data.begin() + *start, 12, out.begin());
  // Table data begins after the directory: with three tables, at 12 + 48 = 60.
  std::uint64_t next = 12 + 16 * std::uint64_t{*num_tables};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    auto* record = out.data() + 12 + 16 * i;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(r.at), 8, record);  // tag, checkSum
    // Writes the new offset big-endian, so 300 becomes the bytes 0, 0, 1, 44.
    for (int b = 0; b < 4; ++b) record[8 + b] = static_cast<std::uint8_t>(next >> (24 - 8 * b));
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(r.at) + 12, 4, record + 12);  // length
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(r.offset), r.length,
                out.begin() + static_cast<std::ptrdiff_t>(next));
    // Must advance by the same rounding as the size sum above, or the last table would not end at
    // the buffer's end. A 5-byte table at 60 puts the next at 68.
    next += (r.length + 3) / 4 * 4;
  }
  return out;
}

}  // namespace marrowlace::fonts
