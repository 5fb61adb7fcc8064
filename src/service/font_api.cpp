/*
 * Checks a font path against a fixed grammar, fetches it with one GET and returns the status, two
 * headers and the body packed in a single byte vector. A bad path, a failed client set-up or an
 * unusable condition value is refused before the request is made. While the answer arrives, a
 * callback collects the body and enforces the size cap; afterwards the JSON header and its length
 * are put in front of the collected bytes. A failed exchange becomes an error, whereas a status
 * such as 404 is an answer like any other.
 */
#include "service/font_api.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "http/http_client.h"
#include "service/request_rules.h"

namespace marrowlace::service {

namespace {

constexpr std::string_view kCatalogue = "/api/v1/fonts/catalogue";
constexpr std::string_view kList = "/api/v1/fonts/google";
constexpr std::string_view kFamilies = "/api/v1/fonts/google/";
constexpr std::string_view kFiles = "/api/v1/fonts/files/";
constexpr std::size_t kUnannouncedReserve = 65'536;
// Room kept ahead of an announced body for the frame's length and header
// (at most a few hundred bytes, the entity tag escaped), so the frame is
// made in the body's own array instead of a second copy of it.
constexpr std::size_t kHeaderRoom = 1'024;

bool lower_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool lower_hex(char c) { return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9'); }

// 1 to `most` characters from a-z, 0-9 and "-", not beginning with "-".
bool slug(std::string_view text, std::size_t most) {
  return !text.empty() && text.size() <= most && text.front() != '-' &&
         std::all_of(text.begin(), text.end(), [](char c) { return lower_digit(c) || c == '-'; });
}

// id "-" weight "-normal.ttf" or "-italic.ttf".
bool weight_file(std::string_view file) {
  // Stays empty when neither ending matches; the search for a dash then finds none and the file is
  // refused.
  std::string_view rest;
  for (const std::string_view style : {"-normal.ttf", "-italic.ttf"}) {
    if (file.ends_with(style)) rest = file.substr(0, file.size() - style.size());
  }
  // The last dash is the one that counts, as the id may hold dashes itself:
  // "latin-ext-700-normal.ttf" leaves "latin-ext-700", which splits into "latin-ext" and "700".
  const auto dash = rest.rfind('-');
  if (dash == std::string_view::npos) return false;
  static constexpr std::array<std::string_view, 10> kWeights = {"100", "200", "300", "400", "500",
                                                                "600", "700", "800", "900", "1000"};
  const auto weight = rest.substr(dash + 1);
  return slug(rest.substr(0, dash), 40) && std::find(kWeights.begin(), kWeights.end(), weight) != kWeights.end();
}

// "preview-" and 1 to 128 groups of 1 to 6 lower-case hex digits joined by "-", then ".ttf".
bool preview_file(std::string_view file) {
  if (!file.starts_with("preview-") || !file.ends_with(".ttf")) return false;
  // 8 is the length of "preview-" and 12 adds that of ".ttf": "preview-41-42.ttf" has 17
  // characters, so the 5 of "41-42" remain. The two ends cannot overlap, so the subtraction does
  // not go below zero.
  auto codes = file.substr(8, file.size() - 12);
  std::size_t groups = 0;
  while (true) {
    const auto dash = codes.find('-');
    // With no dash left, `dash` is npos and the group is all the remaining text.
    const auto group = codes.substr(0, dash);
    // An empty group comes from "preview-.ttf", from two dashes in a row or from a dash at the
    // end.
    if (group.empty() || group.size() > 6 || !std::all_of(group.begin(), group.end(), lower_hex)) return false;
    if (++groups > 128) return false;
    if (dash == std::string_view::npos) return true;
    codes.remove_prefix(dash + 1);
  }
}

ServiceError refusal(ServiceErrorKind kind, std::string message) { return {kind, std::move(message)}; }

std::optional<std::string> header_of(const http::HttpAnswer& answer, const char* name) {
  const auto it = answer.headers.find(name);
  if (it == answer.headers.end()) return std::nullopt;
  return it->second;
}

}  // namespace

bool check_font_api_path(std::string_view path) {
  if (path == kCatalogue || path == kList) return true;
  if (path.starts_with(kFiles)) {
    const auto sha = path.substr(kFiles.size());
    return sha.size() == 40 && std::all_of(sha.begin(), sha.end(), lower_hex);
  }
  if (!path.starts_with(kFamilies)) return false;
  const auto rest = path.substr(kFamilies.size());
  const auto slash = rest.find('/');
  // The first slash ends the family name. A further one stays in `file`, where no accepted form
  // has a slash, so "roboto/x/LICENSE" fails.
  if (slash == std::string_view::npos || !slug(rest.substr(0, slash), 81)) return false;
  const auto file = rest.substr(slash + 1);
  return file == "LICENSE" || weight_file(file) || preview_file(file);
}

Result<std::vector<std::uint8_t>, ServiceErrorKind> fonts_api_get(const ServiceEndpoint& endpoint,
                                                                  std::string_view path,
                                                                  const std::optional<std::string>& if_none_match) {
  if (!check_font_api_path(path)) return refusal(ServiceErrorKind::forbidden, "not a font path");
  if (!http::client_ready()) {
    return refusal(ServiceErrorKind::unavailable, "http client: the TLS layer could not be set up");
  }
  // A value that is not a header value (a line break, NUL) never reaches the wire.
  if (if_none_match && !http::valid_header_value(*if_none_match)) {
    return refusal(ServiceErrorKind::offline, "could not reach the server");
  }
  http::HttpGet request{.url = endpoint.origin + std::string(path),
                        .timeout_ms = static_cast<std::uint64_t>(endpoint.deadline.value_or(kFontDeadline).count()),
                        .user_agent = kFontUserAgent,
                        .follow_redirects = false,
                        .body_of_any_status = true};
  if (if_none_match) request.headers.emplace_back("if-none-match", *if_none_match);

  std::vector<std::uint8_t> body;
  bool too_large = false;
  bool started = false;
  const auto announced = [](const http::HttpAnswer& head) {
    const auto length = header_of(head, "content-length");
    return length ? http::announced_length(*length) : std::nullopt;
  };
  auto answer = http::http_get(request, {endpoint.ca_file}, [&](const http::HttpAnswer& head, auto chunk) {
    // Done for the first chunk only, so an announced size over the cap is refused before any byte
    // is stored.
    if (!started) {
      started = true;
      const auto size = announced(head);
      if (size && *size > kMaxFontAnswerBytes) {
        too_large = true;
        return false;
      }
      body.reserve(size ? static_cast<std::size_t>(*size) + kHeaderRoom : kUnannouncedReserve);
    }
    // Compares with the room left, which avoids a sum that could overflow; `body` never exceeds
    // the cap, so the difference cannot wrap. With 25,165,000 bytes held, a chunk of 824 still
    // fits and one of 825 is refused.
    if (chunk.size() > kMaxFontAnswerBytes - body.size()) {
      too_large = true;
      return false;
    }
    body.insert(body.end(), chunk.begin(), chunk.end());
    return true;
  });
  // Asked before `answer`, so that a transfer the callback gave up for its size is reported as too
  // large and not as a stopped download.
  if (too_large) return refusal(ServiceErrorKind::invalid, "response body is too large");
  if (!answer) {
    switch (answer.error().code) {
      case http::HttpFailure::client:
        return refusal(ServiceErrorKind::unavailable, "http client: " + answer.error().message);
      case http::HttpFailure::timed_out:
        return refusal(ServiceErrorKind::offline, "the request timed out");
      case http::HttpFailure::broken:
      case http::HttpFailure::stopped:
        return refusal(ServiceErrorKind::offline, "the download stopped");
      case http::HttpFailure::failed:
        break;
    }
    return refusal(ServiceErrorKind::offline, "could not reach the server");
  }
  const auto& head = answer.value();
  // Covers an answer whose callback never ran, where the announced size has not been checked yet.
  if (const auto size = announced(head); !started && size && *size > kMaxFontAnswerBytes) {
    return refusal(ServiceErrorKind::invalid, "response body is too large");
  }

  // The ordered type writes the keys as they are added here. Both header fields start as null, so
  // the frame has all three keys even when the server sends neither header.
  nlohmann::ordered_json header;
  header["status"] = head.status;
  header["etag"] = nullptr;
  header["retryAfter"] = nullptr;
  if (const auto etag = header_of(head, "etag")) {
    if (auto text = header_text(*etag)) header["etag"] = *text;
  }
  if (const auto retry = header_of(head, "retry-after")) {
    if (const auto text = header_text(*retry)) {
      if (const auto seconds = retry_after_seconds(*text)) header["retryAfter"] = *seconds;
    }
  }
  std::string text;
  // `dump` throws on a string that is not valid UTF-8, and the entity tag is text from the server.
  try {
    text = header.dump();
  } catch (const nlohmann::json::exception& error) {
    return refusal(ServiceErrorKind::invalid, error.what());
  }
  const auto size = static_cast<std::uint32_t>(text.size());
  std::vector<std::uint8_t> head_bytes;
  head_bytes.reserve(4 + text.size());
  // Lowest byte first: a header of 300 bytes gives 44, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) head_bytes.push_back(static_cast<std::uint8_t>(size >> shift));
  head_bytes.insert(head_bytes.end(), text.begin(), text.end());
  // Length and header go in with one insert, so the body's bytes are moved back only once.
  body.insert(body.begin(), head_bytes.begin(), head_bytes.end());
  return body;
}

}  // namespace marrowlace::service
