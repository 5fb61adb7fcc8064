/*
 * Decides which texts may serve as paths and file names, and turns paths back into text.
 * Everything that cares about encoding rests on next_code_point: code_points uses it to reject a
 * text outright, lossy_utf8 to repair one. The name rules work on decoded code points for white
 * space and control characters, but on bytes for length and dots. The functions work on text alone
 * and never touch the disk, so links are not resolved.
 */
#include "files/file_names.h"

#include <algorithm>
#include <array>
#include <vector>

namespace marrowlace::files {

namespace {

// Decodes one strict UTF-8 sequence at `at` (no overlong forms, no
// surrogates, nothing above U+10FFFF) and advances past it.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  // The cast matters where char is signed: a byte such as 0xE2 would otherwise be negative and
  // fail the range tests below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead byte's high bits give the length and its low bits start the value; minimum is the
  // smallest value that needs that length. A stray continuation byte (0x80 to 0xBF) matches no
  // pattern.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC,
  // the euro sign.
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // C0 AF decodes to 0x2F, below the minimum of 0x80 for two bytes, and is refused as overlong. On
  // any refusal the position stays where it was, which lossy_utf8 relies on.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  at += length;
  return value;
}

// An empty text gives an empty list, not a refusal, so callers must test for emptiness themselves.
std::optional<std::vector<char32_t>> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    auto point = next_code_point(text, at);
    if (!point) return std::nullopt;
    out.push_back(*point);
  }
  return out;
}

// The code points with Unicode's White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_forbidden_in_name(char32_t c) {
  static constexpr std::u32string_view kPunctuation = U"\"*/:<>?\\|";
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || kPunctuation.find(c) != std::u32string_view::npos;
}

bool is_reserved_device_stem(std::string_view stem) {
  std::string lower(stem);
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
  // The digit must be 1 to 9 and end the stem, so "com1" is reserved while "com0" and "com10" are
  // not.
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) && lower[3] >= '1' &&
         lower[3] <= '9';
}

}  // namespace

std::optional<std::string> decode_path_header(std::string_view value) {
  std::string bytes;
  bytes.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return std::nullopt;
    if (c != '%') {
      bytes.push_back(c);
      continue;
    }
    // A missing digit counts as -1, so "%4" and a final "%" fail like "%G1". For "%2F" the digits
    // 2 and 15 give 47, the slash.
    const int high = i + 1 < value.size() ? hex_digit_value(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? hex_digit_value(value[i + 2]) : -1;
    // A NUL would cut the path short at the system call, after the checks saw all of it.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // Checked on the decoded bytes as a whole, because one character may be spread over several
  // escapes, as in "%e2%82%ac".
  if (!code_points(bytes)) return std::nullopt;
  return bytes;
}

bool is_valid_file_name(std::string_view name, std::string_view required_extension) {
  const auto points = code_points(name);
  if (!points) return false;
  // The emptiness test must come first: front and back of an empty vector are undefined.
  if (!points->empty() && (is_white_space(points->front()) || is_white_space(points->back()))) return false;
  if (name.empty() || name.size() > 240) return false;
  if (std::any_of(points->begin(), points->end(), is_forbidden_in_name)) return false;
  if (name.front() == '.' || name.back() == '.') return false;
  // Only the last dot separates the extension. The stem before it is what the device-name check
  // sees.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || !ascii_iequals(name.substr(dot + 1), required_extension)) return false;
  return !is_reserved_device_stem(name.substr(0, dot));
}

bool is_recovery_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.' || name.back() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::optional<std::string> extension_of(const std::filesystem::path& path) {
  // Taking the file name first keeps a dot in a folder's name from counting: "/a.b/Owl" has no
  // extension.
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return name.substr(dot + 1);
}

bool has_extension(const std::filesystem::path& path, std::string_view extension) {
  const auto own = extension_of(path);
  return own && ascii_iequals(*own, extension);
}

bool is_plain_absolute(const std::filesystem::path& path) {
  if (!path.is_absolute()) return false;
  // Compares whole components, so a folder named "..x" passes.
  return std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  // A trailing separator leaves an empty file name, and parent_path removes just that. The root
  // has no relative part and stays as it is. Nothing is normalised, so ".." components still make
  // paths differ.
  const auto without_trailing = [](const std::filesystem::path& p) {
    return (p.has_relative_path() && !p.has_filename()) ? p.parent_path() : p;
  };
  return without_trailing(a) == without_trailing(b);
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t start = at;
    if (next_code_point(bytes, at)) {
      out.append(bytes.substr(start, at - start));
    } else {
      out.append("\xEF\xBF\xBD");
      // Steps one byte on, so each byte that cannot start a valid sequence gets its own U+FFFD and
      // decoding resumes at the next.
      at = start + 1;
    }
  }
  return out;
}

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

}  // namespace marrowlace::files
