/*
 * Repairs, lower-cases and decodes text for the font scan, with GLib doing the Unicode work.
 * Lower-casing first runs its input through the UTF-8 repair, while the UTF-16 decoder pairs
 * surrogates itself and leaves GLib only the encoding of each code point. Strings GLib allocates
 * stay in an owning pointer until they are copied into a std::string.
 */
#include "fonts/unicode_text.h"

#include <glib.h>

#include <memory>

namespace marrowlace::fonts {

namespace {

struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<gchar, GFreeDeleter>;

void append_utf8(std::string& out, char32_t c) {
  char buffer[6];
  const auto length = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
  out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string valid_utf8(std::string_view bytes) {
  const OwnedText valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
  return valid ? std::string(valid.get()) : std::string();
}

std::string unicode_lower(std::string_view text) {
  const auto valid = valid_utf8(text);
  const OwnedText lower(g_utf8_strdown(valid.data(), static_cast<gssize>(valid.size())));
  return lower ? std::string(lower.get()) : std::string();
}

std::string utf8_from_utf16be(std::string_view bytes) {
  constexpr char32_t replacement = 0xFFFD;
  std::string out;
  std::size_t i = 0;
  const auto unit = [&](std::size_t at) {
    return static_cast<char32_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                 static_cast<unsigned char>(bytes[at + 1]));
  };
  while (i + 1 < bytes.size()) {
    const char32_t first = unit(i);
    i += 2;
    // A high surrogate without a low one after it uses up only its own two bytes, so the unit that
    // follows is decoded afresh on the next turn.
    if (first >= 0xD800 && first <= 0xDBFF && i + 1 < bytes.size()) {
      const char32_t second = unit(i);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        i += 2;
        // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        append_utf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        continue;
      }
    }
    append_utf8(out, (first >= 0xD800 && first <= 0xDFFF) ? replacement : first);
  }
  if (i < bytes.size()) append_utf8(out, replacement);
  return out;
}

}  // namespace marrowlace::fonts
