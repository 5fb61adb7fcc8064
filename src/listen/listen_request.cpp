/*
 * Checks the language tag and commands of a start request and turns phrases into the keys they are
 * looked up by. Text is decoded to code points first, so trimming, length limits and lower-casing
 * count characters and not bytes, and a key is encoded back to UTF-8. The check and the key use
 * the same decoding and trimming, so a phrase that passes the check never gives an empty key.
 */
#include "listen/listen_request.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace marrowlace::listen {

namespace {

bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Expects a code point that decode_utf8 let through, as surrogates and values past 0x10FFFF are
// not caught here. U+00E9 takes the two-byte branch and becomes 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The C library's Unicode case tables, whatever the process's own locale.
char32_t lower(char32_t c) {
  // Made on the first call and kept for the rest of the process. Where the system has no such
  // locale this is null, and only ASCII letters are lower-cased.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (!unicode) return c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode));
}

bool check_command(const ListenCommand& command) {
  if (command.id.empty() || command.id.size() > kMaxIdBytes) return false;
  if (command.phrases.empty() || command.phrases.size() > kMaxPhrases) return false;
  return std::ranges::all_of(command.phrases, [](const std::string& phrase) {
    const auto decoded = decode_utf8(phrase);
    if (!decoded) return false;
    const auto trimmed = trim_space(*decoded);
    return !trimmed.empty() && trimmed.size() <= kMaxPhraseChars && trimmed.find(U'\0') == std::u32string::npos;
  });
}

}  // namespace

bool check_listen_lang(std::string_view lang) {
  if (lang.empty() || lang.size() > kMaxLangBytes) return false;
  return std::ranges::all_of(lang, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

bool check_listen_commands(const std::vector<ListenCommand>& commands) {
  if (commands.empty() || commands.size() > kMaxCommands) return false;
  return std::ranges::all_of(commands, check_command);
}

std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t c = lead;
    // The lowest code point that needs this many bytes; a smaller result is an overlong form and
    // refused. 0xE0 0x80 0x80 decodes to 0, which is below 0x800.
    char32_t smallest = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, c = lead & 0x07, smallest = 0x10000;
    } else if (lead >= 0xE0) {
      // Leads from 0xF5 up come through here too and are refused below, before a following byte is
      // read.
      length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0x80) {
      // Left for this branch are stray continuation bytes and the leads 0xC0 and 0xC1, which could
      // only begin overlong forms.
      return std::nullopt;
    }
    if (lead >= 0xF5 || i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += length;
  }
  return out;
}

std::u32string trim_space(std::u32string_view text) {
  const auto* const first = std::ranges::find_if_not(text, is_space);
  // For text of white space alone, first is the end and last the beginning, so the comparison
  // below fails and the result is empty.
  const auto* const last = std::find_if_not(text.rbegin(), text.rend(), is_space).base();
  return first < last ? std::u32string(first, last) : std::u32string();
}

std::string phrase_key(std::string_view phrase) {
  const auto decoded = decode_utf8(phrase);
  if (!decoded) return {};
  std::string key;
  bool gap = false;
  for (const char32_t c : trim_space(*decoded)) {
    if (is_space(c)) {
      gap = true;
      continue;
    }
    // A run of white space only sets the flag; its one space is written when the next character
    // comes.
    if (gap) key.push_back(' ');
    gap = false;
    append_utf8(key, lower(c));
  }
  return key;
}

std::map<std::string, std::string, std::less<>> build_phrase_map(const std::vector<ListenCommand>& commands) {
  std::map<std::string, std::string, std::less<>> map;
  for (const auto& command : commands) {
    for (const auto& phrase : command.phrases) map.insert_or_assign(phrase_key(phrase), command.id);
  }
  return map;
}

}  // namespace marrowlace::listen
