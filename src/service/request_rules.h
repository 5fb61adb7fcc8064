#pragma once
// The rules a service request must pass before anything is sent, as pure
// functions: the method, the path (before and after percent-decoding), the
// store read routes, beta and support paths, the body size; and the limits
// and header readings that depend on the path.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/service_request.h"

namespace marrowlace::service {

inline constexpr std::size_t kMaxPathBytes = 512;
inline constexpr std::size_t kMaxBodyBytes = 524'288;
inline constexpr std::size_t kMaxSupportBodyBytes = 8'388'608;
inline constexpr std::size_t kMaxAnswerBytes = 524'288;
inline constexpr std::size_t kMaxStoreAnswerBytes = 4'195'328;
inline constexpr std::size_t kMaxHeaderChars = 200;
inline constexpr std::string_view kSupportReports = "/api/v1/support/reports";

// "/api/v2/store/catalogue" or "/api/v2/store/listings/<slug>", judged on the
// part before the first "?".
bool is_store_read_route(std::string_view path);

// The path check: length, the raw form, percent-decoding, the decoded form.
// Answers the decoded path, or the refusal.
Result<std::string, ServiceErrorKind> check_path(std::string_view path);

// Steps 1 to 6 of a request: everything decided before a client is built.
std::optional<ServiceError> check_request(const ApiRequest& request);

// The whole exchange's deadline and the answer's size limit of a path.
std::chrono::milliseconds deadline_of(std::string_view path);
std::size_t answer_limit_of(std::string_view path);

// A header value as the answer passes it on: null when it holds a byte other
// than visible ASCII or tab, else its first 200 characters.
std::optional<std::string> header_text(std::string_view value);

// `retry-after` in seconds: an optional "+" and decimal digits fitting 64
// bits; anything else (a date, a sign "-", blanks) is none.
std::optional<std::uint64_t> retry_after_seconds(std::string_view value);

bool is_utf8(std::string_view text);

}  // namespace marrowlace::service
