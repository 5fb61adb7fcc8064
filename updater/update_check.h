#pragma once
// The update check: asks the configured endpoints in order for a release
// document, decides by the version rule whether the release is offered and
// picks the installer entry for this platform.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http/http_client.h"
#include "updater/semver.h"
#include "updater/updater_error.h"

namespace marrowlace::updater {

using http::announced_length;
using http::ChunkSink;
using http::HeaderList;
using http::HttpAnswer;
using http::reason_phrase;
using http::TlsTrust;
using http::valid_header_name;
using http::valid_header_value;

inline constexpr const char* kUserAgent = "marrowlace-updater/1.0";

// One GET of the updater: the updater's user agent, redirects followed, the
// bodies of 2xx answers only; a failed request is an HttpClient error with
// the client's message.
UpdaterResult<HttpAnswer> updater_get(http::HttpGet request, const TlsTrust& trust, const ChunkSink& on_chunk);

// How this build names its platform in endpoint URLs and release documents:
// "<os>-<arch>-<bundle>", then "<os>-<arch>". Documents may name other
// platforms too (windows-x86_64-nsis); a caller's `target` picks any key.
struct PlatformNames {
  std::string os;
  std::string arch;
  std::optional<std::string> bundle;  // none: the packaging is unknown
};

PlatformNames this_platform();

// One check's updater, made afresh for every call.
struct Updater {
  std::vector<std::string> endpoints;  // at least one
  HeaderList headers;
  std::optional<std::uint64_t> timeout_ms;
  std::optional<std::string> proxy;
  std::optional<std::string> target;
  bool allow_downgrades = false;
  SemVer running;
  PlatformNames platform;
  std::string pubkey;
  TlsTrust trust;
};

// What a check that offers a release registers for the download.
// clang-tidy 14 takes the implicit move constructor for one that may throw.
struct Update {        // NOLINT(bugprone-exception-escape)
  HeaderList headers;  // the updater's, without the check's own Accept
  std::string current_version;
  std::string version;
  std::string download_url;
  std::string signature;
  std::string pubkey;
  std::optional<std::string> body;
  std::optional<std::string> proxy;
  std::optional<std::string> date;
  nlohmann::ordered_json raw_json;
  TlsTrust trust;
};

// No update (none), an `Update`, or the failure.
UpdaterResult<std::optional<Update>> check_for_update(const Updater& updater);

// The running version as it goes into an endpoint URL: controls, "+" and
// bytes from 0x80 percent-encoded.
std::string encode_version(const std::string& version);

// Sets a header, replacing one of the same name (names compare without
// regard to case).
void set_header(HeaderList& headers, const std::string& name, const std::string& value);
bool has_header(const HeaderList& headers, std::string_view name);

}  // namespace marrowlace::updater
