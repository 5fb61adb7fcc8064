#pragma once
// The checks of a listening request and the phrase rules shared by the
// engines. A failed check answers `unavailable`.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listen/listen_types.h"

namespace marrowlace::listen {

inline constexpr std::size_t kMaxLangBytes = 35;
inline constexpr std::size_t kMaxCommands = 16;
inline constexpr std::size_t kMaxIdBytes = 32;
inline constexpr std::size_t kMaxPhrases = 8;
inline constexpr std::size_t kMaxPhraseChars = 40;

// 1 to 35 bytes, each an ASCII letter, digit or "-".
bool check_listen_lang(std::string_view lang);

// 1 to 16 commands; each id 1 to 32 bytes; 1 to 8 phrases a command; each
// phrase, trimmed of Unicode white space, 1 to 40 characters and no NUL.
bool check_listen_commands(const std::vector<ListenCommand>& commands);

// The code points of UTF-8 text; none when the text is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);

// Trimmed of Unicode white space at both ends.
std::u32string trim_space(std::u32string_view text);

// Trimmed, lower-cased by Unicode rules, inner runs of white space made one
// space: the form in which a recogniser's words are looked up.
std::string phrase_key(std::string_view phrase);

// Phrase key → command id over every command and phrase in order, so a
// phrase two commands share belongs to the later one.
std::map<std::string, std::string, std::less<>> build_phrase_map(const std::vector<ListenCommand>& commands);

}  // namespace marrowlace::listen
