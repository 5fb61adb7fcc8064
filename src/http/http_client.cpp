/*
 * Performs a blocking GET with a fresh libcurl handle and offers small helpers for status codes
 * and header text. While the transfer runs, libcurl calls on_header and on_body, which share one
 * Transfer on the stack of http_get: the first builds up the answer, the second passes body chunks
 * with that answer to the caller's sink. When the transfer ends, http_get either moves the answer
 * out or turns libcurl's code and the Transfer's flags into a failure kind.
 */
#include "http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

#include "base/ascii.h"

namespace marrowlace::http {

namespace {

// State the two libcurl callbacks share for one request. It only points to the caller's sink,
// which is enough because http_get does not return before the transfer is over.
struct Transfer {
  const ChunkSink* sink;
  bool any_status;
  HttpAnswer answer;
  // True once the blank line ending a head has been seen; the next status line clears it again.
  bool head_done = false;
  bool stopped = false;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // libcurl does not end the header data with a zero byte, so the length has to come from size *
  // count.
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.empty()) {
    transfer->head_done = true;
  } else if (line.rfind("HTTP/", 0) == 0) {
    // A new answer (after a redirect or an interim answer): start afresh.
    transfer->answer = {};
    transfer->head_done = false;
    const auto space = line.find(' ');
    // With "HTTP/1.1 404 Not Found" the number is read from just after the first space and stops
    // at the next one, giving 404. A status line without a space leaves the status at 0.
    if (space != std::string::npos) transfer->answer.status = std::atol(line.c_str() + space + 1);
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    const std::string name = ascii_lowered(std::string_view(line).substr(0, colon));
    const auto start = line.find_first_not_of(" \t", colon + 1);
    // A repeated header keeps only its last value. Blanks before the value are dropped, so
    // "Content-Length:  12" is stored as "content-length" with "12"; a value of blanks alone is
    // stored as empty.
    transfer->answer.headers[name] = start == std::string::npos ? "" : line.substr(start);
  }
  // Any other count would make libcurl abort the transfer, so lines that are neither a status nor
  // a header are also reported as taken.
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const auto status = transfer->answer.status;
  // A body the caller did not ask for, such as that of a 404, is skipped but still counted as
  // taken below, so the request ends as a normal answer with its status. Empty chunks never reach
  // the sink.
  if ((transfer->any_status || (status >= 200 && status <= 299)) && size * count > 0) {
    if (!(*transfer->sink)(transfer->answer, {reinterpret_cast<const std::uint8_t*>(data), size * count})) {
      // Returning 0 for a non-empty chunk makes libcurl fail with a write error; the flag lets
      // http_get tell this from a real failure.
      transfer->stopped = true;
      return 0;
    }
  }
  return size * count;
}

// Frees the header list on every way out of http_get; freeing a null list does nothing.
struct SList {
  curl_slist* list = nullptr;
  ~SList() { curl_slist_free_all(list); }
};

}  // namespace

bool client_ready() {
  static std::mutex mutex;
  static bool ready = false;
  // The lock keeps two threads making their first requests at once from both running the global
  // set-up.
  const std::lock_guard lock(mutex);
  if (!ready) ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

HttpResult<HttpAnswer> http_get(const HttpGet& request, const TlsTrust& trust, const ChunkSink& on_chunk) {
  // A failed global set-up and a failed handle both end up as a null pointer here, so one check
  // covers the two.
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(client_ready() ? curl_easy_init() : nullptr,
                                                                 curl_easy_cleanup);
  if (!curl) return Error<HttpFailure>{HttpFailure::client, "error building the HTTP client"};
  CURL* h = curl.get();
  // Starts out empty so that the error path can tell whether libcurl wrote a message.
  char message[CURL_ERROR_SIZE] = {};
  Transfer transfer{&on_chunk, request.body_of_any_status, {}};
  SList headers;
  for (const auto& [name, value] : request.headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    std::string line = name;
    line += value.empty() ? ";" : ": ";
    line += value;
    // libcurl copies the string, so the line may go away after each turn.
    headers.list = curl_slist_append(headers.list, line.c_str());
  }
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  // Unlike the string options, the list is not copied: it must live until the transfer is over. It
  // is null when the request has no headers, which libcurl accepts.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(h, CURLOPT_USERAGENT, request.user_agent.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  // Set apart from the first protocol limit because libcurl would by default also follow a
  // redirect to plain http.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  if (trust.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, trust.ca_file->c_str());
  if (request.timeout_ms) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(*request.timeout_ms));
  // Left unset, libcurl takes the proxy from the environment variables; an empty string turns
  // proxies off even when those are set.
  if (request.proxy) curl_easy_setopt(h, CURLOPT_PROXY, request.proxy->c_str());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    HttpFailure failure = HttpFailure::failed;
    // The order of these tests matters. A sink that stops a 200 answer has also seen a finished
    // head, so it would count as broken if the flag were not looked at first; likewise a time
    // limit that runs out in mid-body must count as timed_out.
    if (transfer.stopped) {
      failure = HttpFailure::stopped;
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      failure = HttpFailure::timed_out;
    } else if (rc == CURLE_FAILED_INIT || rc == CURLE_OUT_OF_MEMORY) {
      failure = HttpFailure::client;
    } else if (transfer.head_done && transfer.answer.status >= 200) {
      failure = HttpFailure::broken;
    }
    // libcurl does not fill the message buffer for every error, so the general text for the code
    // stands in when it is empty.
    return Error<HttpFailure>{failure, "error sending request for url (" + request.url +
                                           "): " + (message[0] != 0 ? message : curl_easy_strerror(rc))};
  }
  // The answer is a member of a local, which return would copy without the explicit move.
  return std::move(transfer.answer);
}

std::string reason_phrase(long status) {
  static const std::map<long, const char*> kReasons = {{100, "Continue"},
                                                       {101, "Switching Protocols"},
                                                       {200, "OK"},
                                                       {201, "Created"},
                                                       {202, "Accepted"},
                                                       {203, "Non Authoritative Information"},
                                                       {204, "No Content"},
                                                       {205, "Reset Content"},
                                                       {206, "Partial Content"},
                                                       {300, "Multiple Choices"},
                                                       {301, "Moved Permanently"},
                                                       {302, "Found"},
                                                       {303, "See Other"},
                                                       {304, "Not Modified"},
                                                       {307, "Temporary Redirect"},
                                                       {308, "Permanent Redirect"},
                                                       {400, "Bad Request"},
                                                       {401, "Unauthorized"},
                                                       {402, "Payment Required"},
                                                       {403, "Forbidden"},
                                                       {404, "Not Found"},
                                                       {405, "Method Not Allowed"},
                                                       {406, "Not Acceptable"},
                                                       {407, "Proxy Authentication Required"},
                                                       {408, "Request Timeout"},
                                                       {409, "Conflict"},
                                                       {410, "Gone"},
                                                       {411, "Length Required"},
                                                       {412, "Precondition Failed"},
                                                       {413, "Payload Too Large"},
                                                       {414, "URI Too Long"},
                                                       {415, "Unsupported Media Type"},
                                                       {416, "Range Not Satisfiable"},
                                                       {417, "Expectation Failed"},
                                                       {418, "I'm a teapot"},
                                                       {421, "Misdirected Request"},
                                                       {422, "Unprocessable Entity"},
                                                       {423, "Locked"},
                                                       {424, "Failed Dependency"},
                                                       {426, "Upgrade Required"},
                                                       {428, "Precondition Required"},
                                                       {429, "Too Many Requests"},
                                                       {431, "Request Header Fields Too Large"},
                                                       {451, "Unavailable For Legal Reasons"},
                                                       {500, "Internal Server Error"},
                                                       {501, "Not Implemented"},
                                                       {502, "Bad Gateway"},
                                                       {503, "Service Unavailable"},
                                                       {504, "Gateway Timeout"},
                                                       {505, "HTTP Version Not Supported"},
                                                       {506, "Variant Also Negotiates"},
                                                       {507, "Insufficient Storage"},
                                                       {508, "Loop Detected"},
                                                       {510, "Not Extended"},
                                                       {511, "Network Authentication Required"}};
  const auto it = kReasons.find(status);
  return it == kReasons.end() ? "<unknown status code>" : it->second;
}

std::optional<std::uint64_t> announced_length(const std::string& value) {
  std::string_view digits = value;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Leaves only digits for the parser: "+12" passes as 12, while "", "+", "++5", "-5" and "12 "
  // give none.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Digits alone can still be too large: 18446744073709551615 is accepted, one more is out of
  // range and gives none.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

bool valid_header_name(const std::string& name) {
  static constexpr std::string_view kSpecials = "!#$%&'*+-.^_`|~";
  // Taking each character as unsigned char matters, since isalnum is undefined for negative
  // values. An empty name is refused.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || kSpecials.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

bool valid_header_value(const std::string& value) {
  // An empty value passes. Carriage return and line feed fall below 32, so a value that passes
  // cannot start a new header line; as unsigned char, bytes from 128 up count as large numbers and
  // pass.
  return std::all_of(value.begin(), value.end(), [](unsigned char c) { return c == '\t' || (c >= 32 && c != 127); });
}

}  // namespace marrowlace::http
