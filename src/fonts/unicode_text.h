#pragma once
// The few Unicode text operations of the installed-font scan, through GLib.

#include <string>
#include <string_view>

namespace marrowlace::fonts {

// The Unicode lower-case form of UTF-8 text (invalid bytes become U+FFFD first).
std::string unicode_lower(std::string_view text);

// The text as valid UTF-8: every byte sequence that is not becomes U+FFFD.
std::string valid_utf8(std::string_view bytes);

// UTF-16 big-endian bytes as UTF-8; unpaired surrogates and an odd last byte
// become U+FFFD.
std::string utf8_from_utf16be(std::string_view bytes);

}  // namespace marrowlace::fonts
