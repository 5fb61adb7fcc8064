#pragma once
// One HTTPS GET over libcurl (OpenSSL): the server's certificate and its
// match to the host name always verified against the system's authorities,
// https only (redirects, where a caller follows them, too: at most 10), the
// system's proxy settings unless a proxy is given. Each request has a
// handle of its own over the process's one libcurl set-up.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace marrowlace::http {

// Where the trusted authorities come from. The program uses the system's;
// only test builds hand in an authority of their own.
struct TlsTrust {
  std::optional<std::string> ca_file;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpGet {
  std::string url;
  HeaderList headers;
  std::optional<std::uint64_t> timeout_ms;
  std::optional<std::string> proxy;
  std::string user_agent;
  // False answers a redirect as it is, with its status and `location`.
  bool follow_redirects = true;
  // False hands the sink only the bodies of 2xx answers.
  bool body_of_any_status = false;
};

struct HttpAnswer {
  long status = 0;
  std::map<std::string, std::string> headers;  // of the final answer, names in lower case
};

// Called once per body chunk, with the answer's status and headers already
// known. False stops the transfer at once (the request then fails with
// `stopped`).
using ChunkSink = std::function<bool(const HttpAnswer&, std::span<const std::uint8_t>)>;

enum class HttpFailure : std::uint8_t {
  client,     // libcurl could not be set up or refused the request
  timed_out,  // the request's time limit ran out
  broken,     // the answer's head arrived, its body broke off
  stopped,    // the sink stopped the transfer
  failed,     // no answer: the server was not reached, TLS or the exchange failed
};

template <typename T>
using HttpResult = Result<T, HttpFailure>;

// Sets libcurl up for the process on the first call that succeeds; a failed
// set-up is not kept, so the next call tries again.
bool client_ready();

// Failures of the request itself carry the client's message; any status is
// an answer.
HttpResult<HttpAnswer> http_get(const HttpGet& request, const TlsTrust& trust, const ChunkSink& on_chunk);

// The reason phrase of a status code, "<unknown status code>" when it has none.
std::string reason_phrase(long status);

// The size a Content-Length value announces: an optional "+", then an
// unsigned 64-bit decimal number; otherwise none.
std::optional<std::uint64_t> announced_length(const std::string& value);

// Header names are RFC 9110 tokens; values hold tab and bytes 32 to 255
// other than 127.
bool valid_header_name(const std::string& name);
bool valid_header_value(const std::string& value);

}  // namespace marrowlace::http
