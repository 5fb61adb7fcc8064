/*
 * Judges requests and reads header values without keeping state, so results depend on the
 * arguments alone. check_request drives the refusals and stops at the first broken rule. It hands
 * the path to check_path, which runs check_form on the path as written, decodes the
 * percent-escapes once and runs check_form again on the result. Both check_form and is_utf8 walk
 * the text through code_point_at, so they agree on what a valid character is.
 */
#include "service/request_rules.h"

#include <algorithm>
#include <charconv>

#include "base/ascii.h"

namespace marrowlace::service {

namespace {

constexpr std::string_view kApiPrefix = "/api/v1/";
constexpr std::string_view kCatalogue = "/api/v2/store/catalogue";
constexpr std::string_view kListings = "/api/v2/store/listings/";
constexpr std::size_t kMaxSlug = 100;

ServiceError forbidden(std::string message) { return {ServiceErrorKind::forbidden, std::move(message)}; }

// The code point at `at` and its length in bytes; none for an invalid
// sequence (overlong, surrogate, beyond U+10FFFF or cut short).
struct CodePoint {
  char32_t value;
  std::size_t length;
};

// Needs at < text.size(), which both callers' loops ensure. The lead byte gives the length and the
// first bits, and each following byte adds six more: C3 A9 starts with 3 and becomes (3 << 6) |
// 0x29 = 0xE9, length 2.
std::optional<CodePoint> code_point_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return CodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  // least is the smallest value that needs this length, so C0 80, which yields 0 in two bytes, is
  // refused because 0 < 0x80.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return CodePoint{value, length};
}

bool is_slug_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The form check of a path, with the word "raw" or "decoded".
std::optional<ServiceError> check_form(std::string_view path, std::string_view word) {
  const std::string w(word);
  if (!path.starts_with(kApiPrefix) && !is_store_read_route(path)) {
    return forbidden(w + " path must be under /api/v1/");
  }
  if (contains(path, "..") || contains(path, "//") || path.find_first_of("\\@#") != std::string_view::npos) {
    return forbidden(w + " path is not a plain API path");
  }
  // Judged by code point and not by byte, since 0x80 to 0x9F also occur inside ordinary
  // characters: C3 89 is U+00C9 and passes, while C2 85 is U+0085 and does not.
  for (std::size_t at = 0; at < path.size();) {
    const auto point = code_point_at(path, at);
    // A sequence that is no character at all is refused like a control one.
    if (!point || point->value <= 0x20 || (point->value >= 0x7F && point->value <= 0x9F)) {
      return forbidden(w + " path contains control characters");
    }
    at += point->length;
  }
  return std::nullopt;
}

bool is_beta(std::string_view lowered) { return lowered == "/api/v1/beta" || lowered.starts_with("/api/v1/beta/"); }

}  // namespace

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto point = code_point_at(text, at);
    if (!point) return false;
    at += point->length;
  }
  return true;
}

bool is_store_read_route(std::string_view path) {
  const auto route = path.substr(0, path.find('?'));
  if (route == kCatalogue) return true;
  if (!route.starts_with(kListings)) return false;
  const auto slug = route.substr(kListings.size());
  return !slug.empty() && slug.size() <= kMaxSlug && std::ranges::all_of(slug, is_slug_char);
}

Result<std::string, ServiceErrorKind> check_path(std::string_view path) {
  if (path.size() > kMaxPathBytes) return forbidden("path is too long");
  if (auto refused = check_form(path, "raw")) return *refused;
  std::string decoded;
  decoded.reserve(path.size());
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] != '%') {
      decoded += path[at];
      continue;
    }
    // Both digits must lie inside the path. In "/api/v1/a%4" the "%" is at 9 and the size is 11,
    // so 9 + 2 < 11 fails and nothing past the end is read.
    const int high = at + 2 < path.size() ? hex_digit_value(path[at + 1]) : -1;
    const int low = at + 2 < path.size() ? hex_digit_value(path[at + 2]) : -1;
    if (high < 0 || low < 0) return forbidden("path has a malformed percent-escape");
    decoded += static_cast<char>((high << 4) | low);
    at += 2;
  }
  // Checked on the whole result because one character can span escapes, as in %C3%A9. Coming
  // before check_form, it gives bytes such as %FF the escape message and not the control character
  // one.
  if (!is_utf8(decoded)) return forbidden("path has a malformed percent-escape");
  // One decoding must be the last: "%252F" becomes "%2F" here and is refused, as is a plain "%25".
  if (contains(decoded, "%")) return forbidden("path is double-encoded");
  if (auto refused = check_form(decoded, "decoded")) return *refused;
  return decoded;
}

std::optional<ServiceError> check_request(const ApiRequest& request) {
  if (request.method != "GET" && request.method != "POST") return forbidden("only GET and POST are allowed");
  auto decoded = check_path(request.path);
  if (!decoded) return decoded.error();
  if (is_store_read_route(request.path) && request.method != "GET") {
    return forbidden("store read routes only allow GET");
  }
  // Both spellings are compared in lower case, because "/api/v1/%62eta/x" shows its beta segment
  // after decoding and not before.
  const std::string raw_lower = ascii_lowered(request.path);
  const std::string decoded_lower = ascii_lowered(decoded.value());
  if (is_beta(raw_lower) || is_beta(decoded_lower)) return forbidden("this build does not send beta usage");
  if (request.bearer && (raw_lower.starts_with("/api/v1/support/") || decoded_lower.starts_with("/api/v1/support/"))) {
    return forbidden("support requests never carry the account token");
  }
  // The larger limit needs the exact raw path; a query or capitals fall back to kMaxBodyBytes. A
  // body of exactly the limit passes.
  const std::size_t limit = request.path == kSupportReports ? kMaxSupportBodyBytes : kMaxBodyBytes;
  if (request.body && request.body->size() > limit) {
    return ServiceError{ServiceErrorKind::invalid, "request body is too large"};
  }
  return std::nullopt;
}

std::chrono::milliseconds deadline_of(std::string_view path) {
  return path == kSupportReports ? std::chrono::seconds(120) : std::chrono::seconds(15);
}

std::size_t answer_limit_of(std::string_view path) {
  return path.starts_with("/api/v2/store/") ? kMaxStoreAnswerBytes : kMaxAnswerBytes;
}

std::optional<std::string> header_text(std::string_view value) {
  // Bytes from 0x80 fail whether char is signed (negative, below 0x20) or unsigned (above 0x7E).
  // The whole value is tested before the cut, so a bad byte after the first 200 still yields none.
  const bool plain = std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
  if (!plain) return std::nullopt;
  return std::string(value.substr(0, kMaxHeaderChars));
}

std::optional<std::uint64_t> retry_after_seconds(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  // all_of is true for an empty range, so a lone "+" needs the separate empty test.
  if (value.empty() || !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return seconds;
}

}  // namespace marrowlace::service
