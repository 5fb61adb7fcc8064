/*
 * Turns the parsed JSON of a release document into a checked RemoteRelease and looks up platform
 * entries in it. read_remote_release checks each known field as it meets it, and the first fault
 * ends the read with its text. Rules that span several fields wait until the loop is over, since a
 * field may still follow. Unknown fields are ignored, so a document can carry more than is read
 * here. The date check stands on its own and answers a description of the fault, or nothing for a
 * good date.
 */
#include "updater/release.h"

#include <cctype>

#include "updater/url.h"

namespace marrowlace::updater {

namespace {

using Refusal = Error<ReleaseError>;

Refusal refuse(std::string text) { return {ReleaseError::refused, std::move(text)}; }

// For a `notes` of 3 this reads: invalid type: number, expected a string or null for `notes`.
Refusal wrong_type(const std::string& key, const nlohmann::json& v, const char* expected) {
  return refuse("invalid type: " + std::string(v.type_name()) + ", expected " + expected + " for `" + key + "`");
}

// A string or null; anything else is refused.
Result<std::optional<std::string>, ReleaseError> optional_text(const std::string& key, const nlohmann::json& v) {
  if (v.is_null()) return std::optional<std::string>{};
  if (!v.is_string()) return wrong_type(key, v, "a string or null");
  return std::optional<std::string>{v.get<std::string>()};
}

// Parsing serves as a check alone; the address is handed on exactly as the document spells it.
Result<std::string, ReleaseError> url_of(const std::string& key, const nlohmann::json& v) {
  if (!v.is_string()) return wrong_type(key, v, "a string");
  auto parsed = parse_absolute_url(v.get<std::string>());
  if (!parsed) return refuse(parsed.error().message);
  return v.get<std::string>();
}

Result<ReleaseManifestPlatform, ReleaseError> read_platform(const std::string& key, const nlohmann::json& v) {
  if (!v.is_object()) return wrong_type(key, v, "a platform entry object");
  // Both presence checks must come before the lookups below, because operator[] on a const JSON
  // object is undefined for a missing key.
  if (!v.contains("url")) return refuse("missing field `url` in platform `" + key + "`");
  if (!v.contains("signature")) return refuse("missing field `signature` in platform `" + key + "`");
  auto url = url_of("url", v["url"]);
  if (!url) return url.error();
  if (!v["signature"].is_string()) return wrong_type("signature", v["signature"], "a string");
  return ReleaseManifestPlatform{url.value(), v["signature"].get<std::string>()};
}

// Answers false when the range runs past the end, so callers may ask about a position before they
// know the length.
bool digits(const std::string& s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) return false;
  for (std::size_t i = at; i < at + n; ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i])) == 0) return false;
  }
  return true;
}

// Call it after digits() has accepted the same range: std::stoi throws on text that does not start
// with a number.
int number(const std::string& s, std::size_t at, std::size_t n) { return std::stoi(s.substr(at, n)); }

}  // namespace

// Works from left to right: layout, day, time, fraction, offset. The shortest accepted text has 20
// characters, 19 up to the seconds and a Z, and that length test has to precede the reads at fixed
// positions.
std::optional<std::string> rfc3339_fault(const std::string& s) {
  // YYYY-MM-DDTHH:MM:SS[.frac](Z|+HH:MM|-HH:MM)
  if (!digits(s, 0, 4) || s.size() < 20 || s[4] != '-' || !digits(s, 5, 2) || s[7] != '-' || !digits(s, 8, 2) ||
      (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digits(s, 11, 2) || s[13] != ':' || !digits(s, 14, 2) ||
      s[16] != ':' || !digits(s, 17, 2)) {
    return "expected a date-time like 2025-03-01T09:30:00Z";
  }
  const int year = number(s, 0, 4);
  const int month = number(s, 5, 2);
  const int day = number(s, 8, 2);
  // February has 29 here, and the leap test below takes the day back in common years. The month
  // range is tested before the table is indexed.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 and 2024 are leap years, 1900 and 2023 are not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) {
    return "the day is out of range";
  }
  // Second 60 is let through for leap seconds, at any hour and minute.
  if (number(s, 11, 2) > 23 || number(s, 14, 2) > 59 || number(s, 17, 2) > 60) return "the time is out of range";
  std::size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    ++at;
    const std::size_t start = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) != 0) ++at;
    if (at == start) return "a fraction of a second needs digits";
  }
  // The offset must end the text, so anything after the Z is a fault.
  if (at < s.size() && (s[at] == 'Z' || s[at] == 'z') && at + 1 == s.size()) return std::nullopt;
  // Testing for exactly six remaining characters first keeps the fixed positions in range. "+2:00"
  // has five and is refused.
  if (at + 6 == s.size() && (s[at] == '+' || s[at] == '-') && digits(s, at + 1, 2) && s[at + 3] == ':' &&
      digits(s, at + 4, 2) && number(s, at + 1, 2) <= 23 && number(s, at + 4, 2) <= 59) {
    return std::nullopt;
  }
  return "expected the offset Z or +HH:MM";
}

Result<RemoteRelease, ReleaseError> read_remote_release(const nlohmann::json& value) {
  if (!value.is_object())
    return refuse("invalid type: " + std::string(value.type_name()) + ", expected a release object");
  RemoteRelease release;
  bool has_version = false;
  std::optional<std::string> url;
  std::optional<std::string> signature;
  bool has_platforms = false;
  // nlohmann's default object iterates in sorted key order, not document order, which decides
  // which of several faults is reported.
  for (const auto& [key, v] : value.items()) {
    if (key == "version" || key == "name") {
      // `name` and `version` fill the same field, so a document with both is refused even when
      // they agree.
      if (has_version) return refuse("duplicate field `version`");
      has_version = true;
      if (!v.is_string()) return wrong_type(key, v, "a version string");
      // Every leading lower-case v is dropped, so "vv2.0.0" reads as 2.0.0; a capital V stays and
      // fails to parse.
      std::string_view text = v.get_ref<const std::string&>();
      while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
      auto parsed = parse_semver(text);
      if (!parsed) return refuse(parsed.error().message);
      release.version = std::move(parsed).value();
    } else if (key == "notes" || key == "pub_date" || key == "signature") {
      auto text = optional_text(key, v);
      if (!text) return text.error();
      (key == "notes" ? release.notes : key == "pub_date" ? release.pub_date : signature) = text.value();
    } else if (key == "url") {
      if (v.is_null()) continue;
      auto parsed = url_of(key, v);
      if (!parsed) return parsed.error();
      url = parsed.value();
    } else if (key == "platforms") {
      // A null table counts as absent and leads to the dynamic form, whereas an empty object
      // counts as present.
      if (v.is_null()) continue;
      if (!v.is_object()) return wrong_type(key, v, "an object or null");
      has_platforms = true;
      for (const auto& [platform, entry] : v.items()) {
        // One bad entry refuses the whole document, even if it belongs to a platform nobody asks
        // for.
        auto read = read_platform(platform, entry);
        if (!read) return read.error();
        release.platforms.emplace(platform, std::move(read).value());
      }
    }
  }
  if (!has_version) return refuse("missing field `version`");
  if (release.pub_date) {
    if (auto fault = rfc3339_fault(*release.pub_date)) return refuse("invalid value for `pub_date`: " + *fault);
  }
  // With a table present, a top-level url and signature are dropped, though a malformed url has
  // already been refused in the loop. Without one both are required, and a missing url is reported
  // first.
  if (!has_platforms) {
    if (!url) return refuse("the `url` field was not set on the updater response");
    if (!signature) return refuse("the `signature` field was not set on the updater response");
    release.dynamic = ReleaseManifestPlatform{*url, *signature};
  }
  return release;
}

// A release from read_remote_release has either the dynamic entry or the table. A table without
// the key, including an empty one, gives the not-found error.
UpdaterResult<ReleaseManifestPlatform> platform_entry(const RemoteRelease& release, const std::string& key) {
  if (release.dynamic) return *release.dynamic;
  const auto it = release.platforms.find(key);
  if (it == release.platforms.end()) return platform_not_found(key);
  return it->second;
}

}  // namespace marrowlace::updater
