#pragma once
// Which command-line arguments name files to open. Links (`marrowlace:` and
// other schemes) are left to the deep-link handler; options are ignored.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowlace {

// A local `file:` URL as an absolute POSIX path: no host or the host
// "localhost" (any case); segments percent-decoded, "." and ".." resolved
// as a URL parser does; query and fragment dropped. None for any other host,
// for text that is not such a URL, and for a segment that decodes to bytes
// that are not UTF-8 or that hold a "/" or a NUL.
std::optional<std::filesystem::path> file_url_to_path(std::string_view text);

// True when the text begins with a URL scheme of at least two characters
// (an ASCII letter, then letters, digits, "+", "-" or ".") and a ":".
bool has_url_scheme(std::string_view text);

// The existing regular files (links followed) that the arguments name, in
// order, each once, as absolute and lexically normal paths. A relative path
// is taken against `cwd`; without one it is skipped, since it would name a
// file relative to a folder the launching user never saw.
std::vector<std::filesystem::path> files_in_args(const std::vector<std::string>& args,
                                                 const std::filesystem::path& cwd);

// Whether a file named on a command line may be read by the interface: its
// name and, after resolving links, its target are an existing regular file
// with the extension of a chart, template, importable file or picture.
bool may_grant_open_file(const std::filesystem::path& path);

}  // namespace marrowlace
