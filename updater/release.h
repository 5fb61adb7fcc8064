#pragma once
// The release document an update endpoint answers: the newest release's
// version, notes, date and, per platform or for all, the installer's address
// and minisign signature.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "updater/semver.h"
#include "updater/updater_error.h"

namespace marrowlace::updater {

struct ReleaseManifestPlatform {
  std::string url;  // absolute, parsed
  std::string signature;
};

struct RemoteRelease {
  SemVer version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;  // RFC 3339, checked
  // Dynamic form: one entry for every platform; static form: the table.
  std::optional<ReleaseManifestPlatform> dynamic;
  std::map<std::string, ReleaseManifestPlatform> platforms;
};

enum class ReleaseError { refused };

// Reads a parsed document; a refusal carries its text.
Result<RemoteRelease, ReleaseError> read_remote_release(const nlohmann::json& value);

// The entry for a platform key (matched exactly); the dynamic form answers
// its one entry for any key.
UpdaterResult<ReleaseManifestPlatform> platform_entry(const RemoteRelease& release, const std::string& key);

// Checks an RFC 3339 date-time with its offset; answers what is wrong.
std::optional<std::string> rfc3339_fault(const std::string& s);

}  // namespace marrowlace::updater
