#pragma once
// One HTTPS GET over libcurl (OpenSSL): the server's certificate and its
// match to the host name always verified against the system's authorities,
// https only (redirects included, at most 10), the system's proxy settings
// unless a proxy is given. Each request has a client of its own.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "updater/updater_error.h"

namespace marrowlace::updater {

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
};

struct HttpAnswer {
  long status = 0;
  std::map<std::string, std::string> headers;  // of the final answer, names in lower case
};

// Called once per body chunk of a 2xx answer, with that answer's status and
// headers already known. False stops the transfer at once (the request then
// fails with the client's error).
using ChunkSink = std::function<bool(const HttpAnswer&, std::span<const std::uint8_t>)>;

inline constexpr const char* kUserAgent = "marrowlace-updater/1.0";

// Failures of the request itself are HttpClient errors with the client's
// message; any status is an answer.
UpdaterResult<HttpAnswer> http_get(const HttpGet& request, const TlsTrust& trust, const ChunkSink& on_chunk);

// The reason phrase of a status code, "<unknown status code>" when it has none.
std::string reason_phrase(long status);

// The package size a Content-Length value announces: visible ASCII, an
// optional "+", then an unsigned 64-bit decimal number; otherwise none.
std::optional<std::uint64_t> announced_length(const std::string& value);

// Header names are RFC 9110 tokens; values hold tab and bytes 32 to 255
// other than 127.
bool valid_header_name(const std::string& name);
bool valid_header_value(const std::string& value);

}  // namespace marrowlace::updater
