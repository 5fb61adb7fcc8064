#pragma once
// Texts that arrive with file requests: percent-encoded header values, file
// names the user chose, recovery names; and the path rules the commands
// share.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace marrowlace::files {

// A header value percent-encoded by the interface (encodeURIComponent).
// Nothing when it holds anything but visible ASCII or tabs, a "%" without
// two hexadecimal digits, or decodes to bytes that are not UTF-8. "+" stays
// "+".
std::optional<std::string> decode_path_header(std::string_view value);

// A name the user chose (a renamed chart, a file in an export folder):
// trimmed, 1 to 240 bytes, none of " * / : < > ? \ | or control characters,
// no leading or trailing ".", the required extension in any ASCII case, and
// no reserved device name as its stem.
bool is_valid_file_name(std::string_view name, std::string_view required_extension);

// A file name inside the recovery folder: 1 to 128 of A-Z a-z 0-9 . _ -,
// neither first nor last ".".
bool is_recovery_name(std::string_view name);

// The text after the last "." of the path's file name; nothing when the
// name has no ".".
std::optional<std::string> extension_of(const std::filesystem::path& path);

// The path's extension equals `extension`, ASCII letters without regard to
// case.
bool has_extension(const std::filesystem::path& path, std::string_view extension);

// Absolute and free of ".." components.
bool is_plain_absolute(const std::filesystem::path& path);

// Equal as paths, component by component (repeated separators and a
// trailing separator do not count; letter case does).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The path as UTF-8 text, with U+FFFD for bytes that are not UTF-8.
std::string path_text(const std::filesystem::path& path);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace marrowlace::files
