#pragma once
// The installed-font scan: the font folders fontconfig names, walked for
// TrueType and OpenType files, every face read with FreeType from the file's
// bytes (read once) and judged by its raw `cmap`, `OS/2` and `fvar` tables;
// faces grouped into families, each face named by a key that changes when
// its file changes.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace marrowlace::fonts {

// Files larger than this are never read by the scan.
inline constexpr std::uint64_t kScanMaxFileBytes = 100'663'296;  // 96 MiB
// The list holds at most this many families (the key index keeps every face).
inline constexpr std::size_t kMaxFamilies = 5000;

struct SystemFontFace {
  std::string key;    // 24 lower-case hexadecimal digits
  std::string style;  // "normal", "italic" or "oblique"
  std::uint16_t weight = 400;
  std::uint16_t stretch = 5;
};

struct SystemFontFamily {
  std::string family;
  std::string kind;
  std::string embedding;
  bool variable = false;
  std::vector<SystemFontFace> faces;  // italic, normal, oblique; then weight, stretch
};

// Where a face's bytes are: the file as the scan found it and the face's
// index within it.
struct FaceLocation {
  std::filesystem::path path;
  std::uint32_t index = 0;
};

struct SystemFontScan {
  std::vector<SystemFontFamily> families;  // sorted by lower-case name, at most kMaxFamilies
  std::unordered_map<std::string, FaceLocation> keys;
};

// The font folders of the fontconfig configuration in force
// (FONTCONFIG_FILE and friends), in its order.
std::vector<std::filesystem::path> font_folders();

// Every file under the folders (links followed, each real folder once)
// whose extension is exactly ttf, ttc, otf or otc in lower or upper case,
// in ascending path order compared component by component.
std::vector<std::filesystem::path> font_files(const std::vector<std::filesystem::path>& folders);

// The face key: the first 12 bytes of SHA-256 over the path (UTF-8, U+FFFD
// for what is not), a zero byte, the index (u32 LE), size and modification
// time in seconds (u64 LE each), as hexadecimal.
std::string face_key(const std::filesystem::path& path, std::uint32_t index, std::uint64_t size,
                     std::uint64_t modified);

// Scans the folders; never fails: what cannot be read is left out.
SystemFontScan scan_system_fonts(const std::vector<std::filesystem::path>& folders);

// The answer of the list command: the families as JSON, keys in order.
nlohmann::ordered_json families_json(const std::vector<SystemFontFamily>& families);

}  // namespace marrowlace::fonts
