#pragma once
// The font part of the maker's web service, read-only and without sign-in:
// one GET for one of a fixed set of paths below the service's origin, the
// answer of any status handed back as one binary frame (a 32-bit
// little-endian header length, the header {status, etag, retryAfter} as
// JSON, the body unchanged). Redirects are never followed: a 3xx is framed
// like any other status, so nothing leads off the origin.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/service_error.h"
#include "service/service_request.h"

namespace marrowlace::service {

inline constexpr std::size_t kMaxFontAnswerBytes = 25'165'824;  // 24 MiB
inline constexpr std::chrono::milliseconds kFontDeadline{60'000};
inline constexpr const char* kFontUserAgent = "Marrowlace/0.1.0";

// The catalogue, the web-font list, a web-font family's files (LICENSE, a
// weight's normal or italic file, a preview subset) and a file by its git
// blob digest; compared exactly, no query or fragment.
bool check_font_api_path(std::string_view path);

// Sends the GET (with `if-none-match` when given) to the endpoint's origin,
// within the endpoint's deadline (60 seconds unless a test build sets one),
// and answers the frame.
Result<std::vector<std::uint8_t>, ServiceErrorKind> fonts_api_get(const ServiceEndpoint& endpoint,
                                                                  std::string_view path,
                                                                  const std::optional<std::string>& if_none_match);

}  // namespace marrowlace::service
