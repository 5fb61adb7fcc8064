/*
 * Turns command-line arguments into local files and decides which of them the interface may read.
 * `files_in_args` trims each argument, drops options and passes the rest through `to_file`, which
 * tries a `file:` URL, then refuses other schemes, then takes a plain path. Only existing regular
 * files stay. `may_grant_open_file` is a separate, stricter check, so a file can be listed here
 * and still be refused there.
 */
#include "open_files/launch_args.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "base/ascii.h"
#include "files/file_names.h"

namespace marrowlace {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileScheme = "file://";

// What the interface opens.
// clang-format off
constexpr std::array<std::string_view, 25> kOpenableExtensions = {
    "marrowlace", "marrowlace-template",                        // charts and templates
    "pat", "chart",                                             // other programs' charts
    "dst", "exp", "jef", "pes", "hus", "vip", "vp3",            // embroidery machine files
    "csv", "tsv", "txt",                                        // colour lists
    "pdf",                                                      // pages to read charts from
    "png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "heic", "heif"};  // pictures
// clang-format on

// Unicode white space off both ends; text that is not UTF-8 stays as it is.
std::string_view trim(std::string_view text) {
  // The GLib calls below step through whole characters and need valid UTF-8, so this check must
  // come first.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  const auto space_at = [](const char* p) { return g_unichar_isspace(g_utf8_get_char(p)); };
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && space_at(begin)) begin = g_utf8_next_char(begin);
  // Walks back by characters, not bytes: a no-break space takes two bytes. The result is a view
  // into `text` and lives no longer than it.
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (!last || !space_at(last)) break;
    end = last;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::optional<std::string> percent_decode(std::string_view segment) {
  std::string out;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    // Needs two hex digits after the "%", otherwise the sign stays as written. "%41" gives 4 × 16
    // + 1 = 65, "A". Decoding runs once, so "%2541" ends as "%41".
    if (segment[i] == '%' && i + 2 < segment.size() && hex_digit_value(segment[i + 1]) >= 0 &&
        hex_digit_value(segment[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_digit_value(segment[i + 1]) * 16 + hex_digit_value(segment[i + 2])));
      i += 2;
    } else {
      out.push_back(segment[i]);
    }
  }
  // Checked only after the whole segment is decoded, because "%C3%A9" is one character whose bytes
  // are invalid alone.
  if (!g_utf8_validate(out.data(), static_cast<gssize>(out.size()), nullptr)) return std::nullopt;
  if (out.find('/') != std::string::npos || out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

// "." and ".." segments, also written with "%2e".
bool is_dot(std::string_view s) { return s == "." || ascii_iequals(s, "%2e"); }
bool is_dot_dot(std::string_view s) {
  return s == ".." || ascii_iequals(s, ".%2e") || ascii_iequals(s, "%2e.") || ascii_iequals(s, "%2e%2e");
}

std::optional<fs::path> to_file(std::string_view arg, const fs::path& cwd) {
  if (auto from_url = file_url_to_path(arg)) return from_url;
  // Must follow the URL attempt: a refused `file:` URL, such as one with a foreign host, stops
  // here and is not mistaken for a relative path.
  if (has_url_scheme(arg)) return std::nullopt;
  fs::path path(arg);
  if (path.is_relative()) {
    if (cwd.empty()) return std::nullopt;
    path = cwd / path;
  }
  // Works on the text alone and follows no links, so "./a" and "a" become equal while a link keeps
  // its own name.
  return path.lexically_normal();
}

}  // namespace

std::optional<fs::path> file_url_to_path(std::string_view text) {
  if (text.size() < kFileScheme.size() || !ascii_iequals(text.substr(0, kFileScheme.size()), kFileScheme)) {
    return std::nullopt;
  }
  std::string rest(text.substr(kFileScheme.size()));
  std::ranges::replace(rest, '\\', '/');  // a URL parser reads "\" in file URLs as "/"
  // Cut before decoding, so "%3F" and "%23" stay characters of the name. The views taken below
  // point into `rest`, which must not change after this.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto host_end = rest.find('/');
  const std::string_view host = std::string_view(rest).substr(0, host_end);
  if (!host.empty() && !ascii_iequals(host, "localhost")) return std::nullopt;
  std::vector<std::string> segments;
  if (host_end != std::string::npos) {
    std::string_view path = std::string_view(rest).substr(host_end + 1);
    while (true) {
      const auto slash = path.find('/');
      const std::string_view segment = path.substr(0, slash);
      const bool last = slash == std::string_view::npos;
      // Dot segments are recognised before decoding; a "%2e%2e" decoded first would be stored as a
      // name.
      if (is_dot_dot(segment)) {
        // At the root ".." has nothing to remove: "/../../x.png" gives "/x.png".
        if (!segments.empty()) segments.pop_back();
        // A dot segment at the end names a folder, so an empty segment keeps the closing slash:
        // "/a/b/.." gives "/a/".
        if (last) segments.emplace_back();
      } else if (is_dot(segment)) {
        if (last) segments.emplace_back();
      } else {
        auto decoded = percent_decode(segment);
        if (!decoded) return std::nullopt;
        segments.push_back(std::move(*decoded));
      }
      if (last) break;
      path.remove_prefix(slash + 1);
    }
  }
  std::string result;
  for (const auto& segment : segments) result += "/" + segment;
  return fs::path(result.empty() ? "/" : result);
}

bool has_url_scheme(std::string_view text) {
  const auto colon = text.find(':');
  // A colon at index 1 is a drive letter, as in "C:\a". A file named "ab:c.png" counts as a link
  // unless written "./ab:c.png".
  if (colon == std::string_view::npos || colon < 2 || !g_ascii_isalpha(text[0])) return false;
  return std::ranges::all_of(text.substr(0, colon),
                             [](char c) { return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

std::vector<fs::path> files_in_args(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<fs::path> files;
  for (const auto& arg : args) {
    const std::string_view trimmed = trim(arg);
    if (trimmed.empty() || trimmed.front() == '-') continue;
    const auto path = to_file(trimmed, cwd);
    std::error_code error;
    // The overload with an error code makes a missing or unreadable path a plain "no" where the
    // other would throw.
    if (!path || !fs::is_regular_file(*path, error)) continue;
    if (std::ranges::find(files, *path) == files.end()) files.push_back(*path);
  }
  return files;
}

bool may_grant_open_file(const fs::path& path) {
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (error || !fs::is_regular_file(target, error)) return false;
  const auto openable = [](const fs::path& p) {
    return std::ranges::any_of(kOpenableExtensions, [&](std::string_view ext) { return files::has_extension(p, ext); });
  };
  // Both names must fit: the link's own, and the target's, so that a chart-like link cannot open a
  // file of another kind.
  return openable(path) && openable(target);
}

}  // namespace marrowlace
