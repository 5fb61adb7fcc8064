// The plug-in's colours and the style string that names them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vqui {

// A colour as one 32-bit ARGB word: alpha in the top byte, then red, green, blue.
using Argb = std::uint32_t;

// The palette's keys in their fixed order; the names are those of the style string.
enum class Key : std::uint8_t {
  bg,
  raised,
  line,
  strong,
  ink,
  muted,
  accent,
  primary,
  primaryHover,
  primaryPressed,
  onPrimary,
  hover,
  pressed,
  track,
  focus,
};
inline constexpr std::size_t kKeyCount = 15;
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "bg",           "raised",         "line",      "strong", "ink",     "muted", "accent", "primary",
    "primaryHover", "primaryPressed", "onPrimary", "hover",  "pressed", "track", "focus"};

struct Palette {
  std::array<Argb, kKeyCount> colours{};
  Argb operator[](Key key) const { return colours[static_cast<std::size_t>(key)]; }
  bool operator==(const Palette&) const = default;
};

// A parsed style string: the palette, or the reason it was refused.
struct StyleResult {
  std::optional<Palette> palette;
  std::string error;
};

// Reads "key=colour;key=colour;...": every one of the 15 keys, colours as 6
// (RRGGBB) or 8 (RRGGBBAA) hexadecimal digits after any number of "#".
StyleResult parse_style(std::string_view text);

constexpr std::uint8_t alpha_of(Argb c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t red_of(Argb c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t green_of(Argb c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blue_of(Argb c) { return static_cast<std::uint8_t>(c); }

// The colour with its alpha scaled by k (rounded, halves away from zero).
Argb with_alpha(Argb colour, float k);

// fg composited over bg with fg's alpha; the result is opaque.
Argb blend_over(Argb fg, Argb bg);

}  // namespace vqui
