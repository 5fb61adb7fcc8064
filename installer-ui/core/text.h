// Text helpers shared by the style string and the installer's stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vqui {

// Drops the Unicode White_Space characters at both ends of UTF-8 text.
std::string_view trim(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// A stack item read as a 32-bit integer: "0x" and up to 32 bits of
// hexadecimal, or a signed decimal that fits 64 bits and keeps its low 32 bits.
// Anything else reads as 0.
std::int32_t parse_int(std::string_view text);

}  // namespace vqui
