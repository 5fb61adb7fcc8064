/*
 * Runs one HTTP exchange on a libcurl handle made for it. send_service_request lets check_request
 * judge the request before a handle exists, then sets the options and blocks in curl_easy_perform.
 * Meanwhile on_header and on_body fill the Transfer on its stack, and either can stop the exchange
 * by returning 0. Afterwards the order matters: the size refusal is read before libcurl's result,
 * and body and header values are checked before they enter the response.
 */
#include "service/service_request.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

#include "base/ascii.h"
#include "service/curl_setup.h"
#include "service/request_rules.h"

namespace marrowlace::service {

namespace {

constexpr const char* kUserAgent = "Marrowlace/0.1.0";

ServiceError offline(std::string message) { return {ServiceErrorKind::offline, std::move(message)}; }
ServiceError invalid(std::string message) { return {ServiceErrorKind::invalid, std::move(message)}; }

// What the two callbacks leave for send_service_request. limit comes from the caller, headers_done
// separates a broken answer from a server that was not reached, and announced stays empty without
// a readable content-length.
struct Transfer {
  std::size_t limit = 0;
  bool headers_done = false;
  bool too_large = false;
  std::optional<std::string> etag;  // the raw first values, read once the head is complete
  std::optional<std::string> retry_after;
  std::optional<std::uint64_t> announced;
  std::string body;
};

// libcurl hands over one header line per call, without a terminating NUL, and treats a return
// other than size * count as an error that ends the transfer.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new head (after an interim answer): only the final one counts.
    *transfer = Transfer{.limit = transfer->limit};
    return size * count;
  }
  if (line.empty()) {
    transfer->headers_done = true;
    // With a limit of 524,288, a content-length of 524,289 ends the exchange before the body is
    // taken in.
    if (transfer->announced && *transfer->announced > transfer->limit) {
      transfer->too_large = true;
      return 0;  // refused unread
    }
    return size * count;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return size * count;
  const std::string name = ascii_lowered(line.substr(0, colon));
  auto value = line.substr(colon + 1);
  // Optional white space around the value belongs to the framing, not the value.
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (name == "etag" && !transfer->etag) transfer->etag = std::string(value);
  if (name == "retry-after" && !transfer->retry_after) transfer->retry_after = std::string(value);
  if (name == "content-length") {
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // A value such as "12x" is ignored; on_body still holds the body to the limit.
    if (error == std::errc() && end == value.data() + value.size()) transfer->announced = length;
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // Tested before appending, so body never outgrows limit even when no length was announced;
  // exactly limit bytes pass.
  if (transfer->body.size() + size * count > transfer->limit) {
    transfer->too_large = true;
    return 0;
  }
  transfer->body.append(data, size * count);
  return size * count;
}

// A value that would break the request's head (a line break or NUL).
bool sendable(const std::optional<std::string>& value) {
  // The length 3 is needed, as a view made from the bare literal would end at its NUL.
  return !value || value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

}  // namespace

ServiceResult send_service_request(const ServiceEndpoint& endpoint, const ApiRequest& request) {
  if (auto refused = check_request(request)) return *refused;

  // Frees the handle on each return path; when tls_ready fails the pointer is null and the cleanup
  // call is skipped.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(tls_ready() ? curl_easy_init() : nullptr,
                                                                 curl_easy_cleanup);
  if (!curl) return ServiceError{ServiceErrorKind::unavailable, "http client: the TLS layer could not be set up"};
  if (!sendable(request.bearer) || !sendable(request.if_none_match)) return offline("could not reach the server");

  CURL* h = curl.get();
  const auto deadline = endpoint.deadline.value_or(deadline_of(request.path));
  // The raw path is sent; the decoded one served the checks alone.
  const std::string url = endpoint.origin + request.path;
  Transfer transfer{.limit = answer_limit_of(request.path)};
  SList headers;
  headers.add("Accept: application/json");
  // No "100 Continue" round trip before a body.
  headers.add("Expect:");
  if (request.bearer) headers.add("Authorization: Bearer " + *request.bearer);
  if (request.if_none_match) headers.add("If-None-Match: " + *request.if_none_match);
  if (request.body) headers.add("Content-Type: application/json");

  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  set_secure_exchange(h, deadline, endpoint.ca_file);
  if (request.body) {
    // The explicit size lets the body hold NUL bytes. libcurl keeps the POSTFIELDS pointer without
    // copying, so request.body must stay unchanged until curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body->data());
  } else if (request.method == "POST") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, "");
  }
  // POSTFIELDS makes a POST; a GET with a body keeps its method.
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

  const CURLcode rc = curl_easy_perform(h);
  // Comes first because a callback that returned 0 also makes rc an error, which would then read
  // as "response interrupted".
  if (transfer.too_large) return invalid("response body is too large");
  if (rc != CURLE_OK) {
    // A timeout after the head counts as an interruption, so the timeout text is left for one
    // before the head is complete.
    if (transfer.headers_done) return offline("response interrupted");
    return offline(rc == CURLE_OPERATION_TIMEDOUT ? "the request timed out" : "could not reach the server");
  }
  if (!is_utf8(transfer.body)) return invalid("response encoding");

  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  ServiceResponse response;
  response.status = static_cast<std::uint16_t>(status);
  response.body = std::move(transfer.body);
  // An etag or retry-after that cannot be read leaves its field empty; the answer itself still
  // stands.
  if (transfer.etag) response.etag = header_text(*transfer.etag);
  if (transfer.retry_after) {
    if (auto text = header_text(*transfer.retry_after)) response.retry_after = retry_after_seconds(*text);
  }
  return response;
}

}  // namespace marrowlace::service
