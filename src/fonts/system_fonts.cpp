/*
 * Answers requests for the font list and for a face's bytes from one stored scan. A key is checked
 * for form, looked up in that scan and turned into a file and face index, whose bytes are then
 * read afresh from disk. Each failure comes back as a refusal code with its text.
 */
#include "fonts/system_fonts.h"

#include <sys/stat.h>

#include <fstream>

#include "fonts/sfnt_tables.h"

namespace marrowlace::fonts {

namespace {

Error<FontBytesRefusal> refuse(FontBytesRefusal refusal) { return {refusal, std::string(refusal_text(refusal))}; }

}  // namespace

std::string_view refusal_text(FontBytesRefusal refusal) {
  switch (refusal) {
    case FontBytesRefusal::not_a_key:
      return "not a font key";
    case FontBytesRefusal::gone:
      return "that font is no longer on this computer";
    case FontBytesRefusal::unreadable:
      return "the font file can't be read";
    case FontBytesRefusal::too_large:
      return "the font file is too large";
    case FontBytesRefusal::bad_collection:
      return "the font collection can't be read";
  }
  // Reached only by a value outside the enumeration.
  return "the font file can't be read";
}

std::shared_ptr<const SystemFontScan> stored_scan(SystemFontsState& state, bool refresh) {
  const std::scoped_lock hold(state.lock);
  // The folder callback runs with the lock held, so it must not ask for the stored scan of the
  // same state: the mutex is not recursive.
  if (refresh || !state.scan) state.scan = std::make_shared<const SystemFontScan>(scan_system_fonts(state.folders()));
  return state.scan;
}

bool is_face_key(std::string_view key) {
  // Capitals are refused because face_key writes lower case and the lookup is exact.
  return key.size() == 24 &&
         std::ranges::all_of(key, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Result<std::vector<std::uint8_t>, FontBytesRefusal> read_face_bytes(const FaceLocation& location) {
  struct stat info {};
  if (::stat(location.path.c_str(), &info) != 0 || info.st_size < 0) return refuse(FontBytesRefusal::unreadable);
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kBytesMaxFileBytes) return refuse(FontBytesRefusal::too_large);
  std::ifstream in(location.path, std::ios::binary);
  std::vector<std::uint8_t> data(size);
  if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))))
    return refuse(FontBytesRefusal::unreadable);
  if (is_collection(data)) {
    // Also fails when the index is past the collection's last face.
    auto face = extract_collection_face(data, location.index);
    if (!face) return refuse(FontBytesRefusal::bad_collection);
    return std::move(*face);
  }
  // A plain font has face 0 alone.
  if (location.index != 0) return refuse(FontBytesRefusal::unreadable);
  return data;
}

Result<std::vector<std::uint8_t>, FontBytesRefusal> system_font_bytes(SystemFontsState& state, std::string_view key) {
  if (!is_face_key(key)) return refuse(FontBytesRefusal::not_a_key);
  // This reference keeps the scan, and so `found`, alive if a rescan replaces the slot meanwhile.
  const auto scan = stored_scan(state, false);
  const auto found = scan->keys.find(std::string(key));
  if (found == scan->keys.end()) return refuse(FontBytesRefusal::gone);
  return read_face_bytes(found->second);
}

}  // namespace marrowlace::fonts
