#pragma once
// The installed fonts behind `system_fonts_list` and `system_font_bytes`:
// one process-wide scan slot under one lock, filled by the first request,
// replaced whole by a rescan, never emptied. The lock is held for a whole
// scan (a request that arrives meanwhile waits and uses its result) and let
// go before face bytes are read; a scan is shared by reference count, so
// readers keep theirs while a rescan replaces the slot.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "fonts/system_font_scan.h"

namespace marrowlace {

struct SystemFontsState {
  // The folders to scan; fontconfig's by default, a test's own otherwise.
  std::function<std::vector<std::filesystem::path>()> folders = fonts::font_folders;

  std::mutex lock;
  std::shared_ptr<const fonts::SystemFontScan> scan;
};

}  // namespace marrowlace

namespace marrowlace::fonts {

// Bytes of files larger than this are refused (half the scan's limit).
inline constexpr std::uint64_t kBytesMaxFileBytes = 50'331'648;  // 48 MiB

enum class FontBytesRefusal { not_a_key, gone, unreadable, too_large, bad_collection };

// The program's text of each refusal ("not a font key", ...).
std::string_view refusal_text(FontBytesRefusal refusal);

// The stored scan, scanning first when `refresh` is set or the slot is empty.
std::shared_ptr<const SystemFontScan> stored_scan(SystemFontsState& state, bool refresh);

// Exactly 24 characters, each 0-9 or a-f.
bool is_face_key(std::string_view key);

// A face's font bytes: the whole file for a plain font (face 0 only), the
// face rebuilt as a standalone font for a collection.
Result<std::vector<std::uint8_t>, FontBytesRefusal> read_face_bytes(const FaceLocation& location);

// The bytes of the face `key` names in the stored scan (scanning only when
// the slot is empty); the key is checked before anything else.
Result<std::vector<std::uint8_t>, FontBytesRefusal> system_font_bytes(SystemFontsState& state, std::string_view key);

}  // namespace marrowlace::fonts
