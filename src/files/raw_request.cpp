/*
 * Looks a header up by its lower-case name and percent-decodes it; absent and malformed headers
 * give the same empty answer.
 */
#include "files/raw_request.h"

#include "files/file_names.h"

namespace marrowlace::files {

std::optional<std::string> RawRequest::decoded_header(std::string_view name) const {
  const auto value = header(name);
  if (!value) return std::nullopt;
  return decode_path_header(*value);
}

}  // namespace marrowlace::files
