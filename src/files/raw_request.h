#pragma once
// A request that carries its bytes as a raw body and its arguments in
// string headers (percent-encoded where they hold paths or names).

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marrowlace::files {

struct RawRequest {
  // Nothing when the request came with a JSON payload instead of bytes.
  std::optional<std::span<const std::uint8_t>> body;
  // Header names in lower case.
  std::map<std::string, std::string, std::less<>> headers;

  std::optional<std::string_view> header(std::string_view name) const {
    const auto found = headers.find(name);
    if (found == headers.end()) return std::nullopt;
    return found->second;
  }

  // A flag header counts only with exactly the value "1".
  bool flag(std::string_view name) const { return header(name) == "1"; }

  // The header decoded from percent-encoding; nothing when it is absent or
  // malformed.
  std::optional<std::string> decoded_header(std::string_view name) const;
};

}  // namespace marrowlace::files
