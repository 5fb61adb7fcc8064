/*
 * Runs one update check from the endpoint list to an `Update` ready for download. `fetch_release`
 * fills in each endpoint's placeholders, asks it and stops at the first answer that settles the
 * matter; `check_for_update` then applies the version rule, looks up the platform entry and
 * requires an https package address. The updater itself is only read, so what a check adds, such
 * as its Accept header, stays in local copies. Failures come back as results carrying the message
 * that callers see.
 */
#include "updater/update_check.h"

#include <algorithm>

#include "base/ascii.h"
#include "updater/release.h"
#include "updater/url.h"

namespace marrowlace::updater {

namespace {

// The search resumes behind the inserted text, so a value that itself contains the placeholder is
// not expanded again. `from` must not be empty, as an empty text matches at every position and the
// loop would not end.
void replace_all(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string quoted_list(const std::vector<std::string>& keys) {
  std::string out = "[";
  for (std::size_t i = 0; i < keys.size(); ++i) out += (i ? ", \"" : "\"") + keys[i] + "\"";
  return out + "]";
}

// The same document twice: `release` is the checked form that decisions use, `raw` keeps every
// field in the order it was received.
struct Found {
  RemoteRelease release;
  nlohmann::ordered_json raw;
};

UpdaterResult<ReleaseManifestPlatform> find_release_target(const Updater& updater, const RemoteRelease& release) {
  // A configured target is the only key tried; the platform's own keys are no fallback for it.
  if (updater.target) return platform_entry(release, *updater.target);
  const auto& p = updater.platform;
  std::vector<std::string> keys;
  if (p.bundle) keys.push_back(p.os + "-" + p.arch + "-" + *p.bundle);
  keys.push_back(p.os + "-" + p.arch);
  // The most specific key comes first: "linux-x86_64-deb" wins over "linux-x86_64". Without a
  // bundle name only the second is tried.
  for (const auto& key : keys) {
    if (auto entry = platform_entry(release, key)) return entry;
  }
  return updater_error(UpdaterError::FallbackPlatformsNotFound, "None of the fallback platforms `" + quoted_list(keys) +
                                                                    "` were found in the response `platforms` object");
}

// Asks the endpoints in order; none when no endpoint had a release and one
// answered 204.
UpdaterResult<std::optional<Found>> fetch_release(const Updater& updater) {
  HeaderList headers = updater.headers;
  if (!has_header(headers, "accept")) headers.emplace_back("Accept", "application/json");
  // Without a configured target the placeholder gets the bare system name, such as "linux", and
  // not the "linux-x86_64" form of the document keys.
  const std::string target = updater.target.value_or(updater.platform.os);
  const std::string version = encode_version(updater.running.to_string());
  const std::string bundle = updater.platform.bundle.value_or("unknown");
  // Holds the latest failure worth reporting if no endpoint settles the check. A later failure
  // replaces it, while a status such as 404 leaves it alone: a refused document followed by a 404
  // still reports the refused document.
  std::optional<UpdaterFailure> remembered;
  for (const auto& endpoint : updater.endpoints) {
    std::string url = endpoint;
    // Placeholders may be written with plain or percent-encoded braces, and both spellings are
    // filled before the address is parsed.
    replace_all(url, "%7B%7Bcurrent_version%7D%7D", version);
    replace_all(url, "%7B%7Btarget%7D%7D", target);
    replace_all(url, "%7B%7Barch%7D%7D", updater.platform.arch);
    replace_all(url, "%7B%7Bbundle_type%7D%7D", bundle);
    replace_all(url, "{{current_version}}", version);
    replace_all(url, "{{target}}", target);
    replace_all(url, "{{arch}}", updater.platform.arch);
    replace_all(url, "{{bundle_type}}", bundle);
    auto parsed = parse_absolute_url(url);
    // An address that does not parse ends the check at once, even when other endpoints follow.
    if (!parsed) return updater_error(UpdaterError::UrlParse, parsed.error().message);

    // Made anew for each endpoint, so that bytes of a failed answer cannot run into the next
    // document.
    std::string body;
    auto answer = updater_get(
        {.url = parsed.value().text, .headers = headers, .timeout_ms = updater.timeout_ms, .proxy = updater.proxy},
        updater.trust, [&body](const HttpAnswer&, std::span<const std::uint8_t> chunk) {
          body.append(chunk.begin(), chunk.end());
          return true;
        });
    if (!answer) {
      remembered = answer.error();
      continue;
    }
    const long status = answer.value().status;
    // A 204 is a definite "no update": it ends the search and also drops a failure remembered from
    // an earlier endpoint.
    if (status == 204) return std::optional<Found>{};
    if (status < 200 || status > 299) continue;
    // With exceptions turned off, bad input gives a discarded value. A 2xx answer that is not
    // JSON, an empty body included, ends the check, whereas JSON that is not a valid release moves
    // on to the next endpoint.
    nlohmann::ordered_json raw = nlohmann::ordered_json::parse(body, nullptr, false);
    if (raw.is_discarded()) {
      return updater_error(UpdaterError::HttpClient,
                           "error decoding response body from " + parsed.value().text + ": not JSON");
    }
    auto release = read_remote_release(nlohmann::json(raw));
    if (!release) {
      remembered = updater_error(UpdaterError::Json, release.error().message);
      continue;
    }
    return std::optional<Found>{Found{std::move(release).value(), std::move(raw)}};
  }
  if (remembered) return *remembered;
  return updater_error(UpdaterError::NoValidRelease, kNoValidRelease);
}

}  // namespace

PlatformNames this_platform() {
#if defined(__x86_64__)
  const char* arch = "x86_64";
#elif defined(__aarch64__)
  const char* arch = "aarch64";
#else
  const char* arch = "unknown";
#endif
  // This build is packaged as a Debian package.
  return {"linux", arch, "deb"};
}

std::string encode_version(const std::string& version) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : version) {
    // Read as unsigned, a byte from 0x80 up keeps its value, so both halves are valid indexes into
    // `kHex`: "+" is 0x2B and becomes "%2B".
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '+' || c >= 0x80) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

UpdaterResult<HttpAnswer> updater_get(http::HttpGet request, const TlsTrust& trust, const ChunkSink& on_chunk) {
  request.user_agent = kUserAgent;
  auto answer = http::http_get(request, trust, on_chunk);
  // Only a failed request is an error here. An answer of any status is passed on, and the callers
  // judge the status themselves.
  if (!answer) return updater_error(UpdaterError::HttpClient, answer.error().message);
  return std::move(answer).value();
}

bool has_header(const HeaderList& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return ascii_iequals(h.first, name); });
}

void set_header(HeaderList& headers, const std::string& name, const std::string& value) {
  // Removes every spelling of the name, so the list ends up with exactly one such header, placed
  // last.
  std::erase_if(headers, [&](const auto& h) { return ascii_iequals(h.first, name); });
  headers.emplace_back(name, value);
}

UpdaterResult<std::optional<Update>> check_for_update(const Updater& updater) {
  auto fetched = fetch_release(updater);
  if (!fetched) return fetched.error();
  if (!fetched.value()) return std::optional<Update>{};
  Found& found = *fetched.value();
  const SemVer& release = found.release.version;
  // Allowing downgrades offers any release that differs from the running version, older ones
  // included. The result is acted on only after the platform lookup.
  const bool offered =
      updater.allow_downgrades ? version_differs(updater.running, release) : release_is_newer(updater.running, release);
  // A document without an entry for this platform fails the check even when
  // its release would not be offered.
  auto entry = find_release_target(updater, found.release);
  if (!entry) return entry.error();
  if (!offered) return std::optional<Update>{};
  // The download takes https only: a release it could never fetch is refused
  // here rather than offered to the user.
  if (const auto url = parse_absolute_url(entry.value().url); !url || url.value().scheme != "https") {
    return updater_error(UpdaterError::InsecureEndpoint, kInsecurePackage + entry.value().url);
  }
  Update update;
  // Taken from the updater and not from the list used for the request, so an Accept added for the
  // JSON document does not reach the package download.
  update.headers = updater.headers;
  update.current_version = updater.running.to_string();
  update.version = release.to_string();
  update.download_url = entry.value().url;
  update.signature = entry.value().signature;
  update.pubkey = updater.pubkey;
  // Notes and raw document are moved out of `found`, so neither may be read from it after this
  // point.
  update.body = std::move(found.release.notes);
  update.proxy = updater.proxy;
  update.date = found.release.pub_date;
  update.raw_json = std::move(found.raw);
  update.trust = updater.trust;
  return std::optional<Update>{std::move(update)};
}

}  // namespace marrowlace::updater
