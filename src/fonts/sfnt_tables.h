#pragma once
// Bounds-checked readers of the raw OpenType tables the installed-font scan
// judges faces by (`cmap`, `OS/2`), and the rebuilding of one face of a font
// collection as a standalone font. Every read is checked against the data it
// is given; malformed tables read as "not there", never past the end.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowlace::fonts {

using TableBytes = std::span<const std::uint8_t>;

// True when every one of `characters` (code points) maps to a glyph other
// than 0 through a Unicode subtable of `cmap`: platform 0 with any encoding,
// platform 3 encoding 1, or platform 3 encoding 10 of format 12 or 13.
bool maps_characters(TableBytes cmap, std::span<const char32_t> characters);

// The face's table says it is a symbol or dingbat font: every `cmap`
// subtable is platform 3 encoding 0 (and there is at least one), or `OS/2`
// gives the PANOSE family type Latin Pictorial or the family class Symbolic.
bool is_symbol_font(TableBytes cmap, std::optional<TableBytes> os2);

// "mono", "serif", "sans", "display" or "script", from the fixed-pitch flag,
// `OS/2`'s PANOSE and family class, and failing those the family name.
std::string classify_font_kind(bool monospaced, std::optional<TableBytes> os2, std::string_view family);

// The embedding word from `OS/2`'s fsType ("unknown" without the table).
std::string font_embedding(std::optional<TableBytes> os2);

// The face's style from `OS/2`'s fsSelection ("normal", "italic" or
// "oblique"); without the table, italic when `italic_flag` is set.
std::string font_style(std::optional<TableBytes> os2, bool italic_flag);

// Weight and width class from `OS/2` (width clamped to 1..9); without the
// table, 700 or 400 from `bold_flag` and width 5.
std::uint16_t font_weight(std::optional<TableBytes> os2, bool bold_flag);
std::uint16_t font_width(std::optional<TableBytes> os2);

// Face `index` of a "ttcf" collection as a standalone font: its offset table,
// its table records with new offsets, the table data in the collection's
// order each padded to 4 bytes; checksums are copied, not recomputed.
// Nothing when any offset, length or count lies outside the data.
std::optional<std::vector<std::uint8_t>> extract_collection_face(TableBytes data, std::uint32_t index);

// True when the data begins with the collection tag "ttcf".
bool is_collection(TableBytes data);

}  // namespace marrowlace::fonts
