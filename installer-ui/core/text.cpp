/*
 * Converts text between UTF-8 and UTF-16, strips white space and reads integers. The UTF-8 readers
 * share one decoder, which reports how many bytes it consumed, and that count drives both the
 * conversion loop and the trimming. Integer parsing trims first, then goes to a hexadecimal or a
 * decimal reader. Bad input never raises an error: it turns into U+FFFD in text and into 0 in
 * numbers.
 */
#include "text.h"

#include <charconv>
#include <limits>

namespace vqui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes the code point at text[at]; `length` receives its byte count (at
// least 1, so a malformed byte is stepped over as U+FFFD).
char32_t decode_utf8(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need = 0;
  char32_t value = 0;
  // The smallest value that needs this many bytes. Anything below it is an overlong form, such as
  // C0 80 for 0.
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    need = 1, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    need = 2, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    need = 3, value = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  // A sequence cut off by the end of the text keeps a length of 1, so its remaining bytes are
  // decoded one by one.
  if (at + need >= text.size()) return kReplacement;
  for (std::size_t i = 1; i <= need; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return kReplacement;
    value = (value << 6) | (next & 0x3F);
  }
  // Set before the range check: a well-formed but forbidden sequence, such as ED A0 80 (a
  // surrogate), is consumed whole and gives a single U+FFFD.
  length = need + 1;
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

// The start of the last code point that ends at `end`.
std::size_t last_code_point_start(std::string_view text, std::size_t end) {
  // Needs end > 0. Steps back over at most three continuation bytes, the longest tail a code point
  // can have.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

// For example, U+20AC becomes E2 82 AC: 4, 6 and 6 bits behind the marker bits.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Nine significant digits overflow 32 bits and read as 0, while FFFFFFFF wraps to -1.
std::int32_t parse_hex(std::string_view digits) {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  return static_cast<std::int32_t>(value);
}

std::int32_t parse_decimal(std::string_view digits) {
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Read as unsigned so that -2^63 fits; from_chars itself takes no "+".
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, 10);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
  // A negative number may reach 2^63, one more than a positive one.
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return 0;
  // Two's complement negation in unsigned arithmetic, which cannot overflow. 4294967297 keeps its
  // low 32 bits and reads as 1.
  const std::uint64_t bits = negative ? (~magnitude + 1) : magnitude;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

}  // namespace

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    if (!is_white_space(decode_utf8(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = last_code_point_start(text, end);
    std::size_t length = 0;
    const char32_t c = decode_utf8(text, start, length);
    // The decoded character must reach exactly to `end`. In "a", space, stray 80 the step back
    // lands on the space, whose length of 1 stops short of the stray byte, so both stay.
    if (start + length != end || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hexadecimal.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    append_utf8(out, c);
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // An upper bound: one byte gives at most one unit, and four bytes give two.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    const char32_t c = decode_utf8(text, i, length);
    i += length;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::int32_t parse_int(std::string_view text) {
  text = trim(text);
  // The prefix must come first, so "-0x10" goes to the decimal reader, which stops at the x and
  // answers 0.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parse_hex(text.substr(2));
  return parse_decimal(text);
}

}  // namespace vqui
