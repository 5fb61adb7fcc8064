/*
 * Turns a style string into a complete palette or the reason it was refused, and does the colour
 * arithmetic on ARGB words. parse_style cuts the text at semicolons, resolves each key and value
 * through the helpers and collects the colours in optional slots. A palette is built only once
 * every slot is filled, and the first problem met ends the parse.
 */
#include "palette.h"

#include <cmath>

#include "text.h"

namespace vqui {
namespace {

// The index is the key's slot in the palette, so kKeyNames must stay in the order of Key. The
// match is case-sensitive.
std::optional<std::size_t> key_index(std::string_view key) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (kKeyNames[i] == key) return i;
  }
  return std::nullopt;
}

std::optional<Argb> parse_colour(std::string_view value) {
  value = trim(value);
  while (!value.empty() && value.front() == '#') value.remove_prefix(1);
  // Eight digits of four bits just fill the 32-bit word, so the shifts below lose nothing.
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  std::uint32_t bits = 0;
  for (char c : value) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    bits = (bits << 4) | digit;
  }
  // RRGGBBAA keeps its alpha in the last two digits; the palette keeps it on top.
  if (value.size() == 6) return 0xFF000000u | bits;
  // C4572F80 becomes 0x80C4572F.
  return (bits >> 8) | ((bits & 0xFF) << 24);
}

// The reason a style string is refused: `before`, the offending text, `after`.
StyleResult failure(std::string_view before, std::string_view text, std::string_view after) {
  std::string error(before);
  error += text;
  error += after;
  return {std::nullopt, std::move(error)};
}

}  // namespace

StyleResult parse_style(std::string_view text) {
  std::array<std::optional<Argb>, kKeyCount> found;
  while (true) {
    const std::size_t end = text.find(';');
    // For the last item `end` is npos, and substr then takes all that remains.
    const std::string_view item = trim(text.substr(0, end));
    if (!item.empty()) {
      const std::size_t equals = item.find('=');
      if (equals == std::string_view::npos) return failure("'", item, "' is not key=value");
      const std::string_view key = trim(item.substr(0, equals));
      const auto index = key_index(key);
      if (!index) return failure("unknown colour '", key, "'");
      // The value is left untrimmed so that a refusal quotes it as written; parse_colour trims its
      // own copy of the view.
      const std::string_view value = item.substr(equals + 1);
      const auto colour = parse_colour(value);
      if (!colour) return failure("'", value, "' is not a colour");
      // A repeated key overwrites its slot, so the last value wins.
      found[*index] = *colour;
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  Palette palette;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (!found[i]) return failure("missing colour '", kKeyNames[i], "'");
    palette.colours[i] = *found[i];
  }
  return {palette, {}};
}

Argb with_alpha(Argb colour, float k) {
  const float alpha = std::round(static_cast<float>(alpha_of(colour)) * k);
  // The clamp keeps a factor above 1 or below 0 from spilling out of the alpha byte.
  const auto byte = static_cast<Argb>(std::fmin(255.0f, std::fmax(0.0f, alpha)));
  return (colour & 0x00FFFFFFu) | (byte << 24);
}

Argb blend_over(Argb fg, Argb bg) {
  const Argb a = alpha_of(fg);
  // Adding 127 before the division rounds to the nearest level. The operands are 32 bits wide, and
  // the sum stays at or below 255*255 + 127.
  const auto mix = [a](Argb f, Argb b) { return (a * f + (255 - a) * b + 127) / 255; };
  return 0xFF000000u | (mix(red_of(fg), red_of(bg)) << 16) | (mix(green_of(fg), green_of(bg)) << 8) |
         mix(blue_of(fg), blue_of(bg));
}

}  // namespace vqui
