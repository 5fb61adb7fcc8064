#pragma once
// The updater's failures. Every command of the updater rejects with the
// message of one of these as a plain JSON string; the interface sorts
// failures by the words in that text, so the fixed texts below must stay
// exactly as they are.

#include <string>

#include "base/result.h"

namespace marrowlace::updater {

enum class UpdaterError {
  NoEndpoints,
  Io,
  VersionText,
  Json,
  NoValidRelease,
  NoExtractPath,
  UrlParse,
  HttpClient,
  PlatformNotFound,
  FallbackPlatformsNotFound,
  DownloadFailed,
  SignatureCheck,
  SignatureBase64,
  SignatureText,
  HttpRequest,
  HeaderValue,
  HeaderName,
  DateFormat,
  InsecureEndpoint,
  Shell,
  InvalidInstallerFormat,
  Archive,
  BinaryNotInArchive,
  NotInstalled,
  InstallerBusy,
  InstallFailed,
};

template <typename T>
using UpdaterResult = Result<T, UpdaterError>;
using UpdaterFailure = Error<UpdaterError>;

inline UpdaterFailure updater_error(UpdaterError kind, std::string message) { return {kind, std::move(message)}; }

inline constexpr const char* kNoEndpoints = "Updater does not have any endpoints set.";
inline constexpr const char* kNoValidRelease = "Could not fetch a valid release JSON from the remote";
inline constexpr const char* kInsecureEndpoint =
    "The configured updater endpoint must use a secure protocol like `https`.";
inline constexpr const char* kInsecurePackage = "The release's package address must use `https`: ";
inline constexpr const char* kInvalidHeaderName = "invalid HTTP header name";
inline constexpr const char* kInvalidHeaderValue = "failed to parse header value";
inline constexpr const char* kInvalidInstallerFormat = "invalid updater binary format";
inline constexpr const char* kBinaryNotInArchive = "binary for the current target not found in the archive";
// A package the system's installation did not take (refused authentication,
// no installer): the verified file is kept and its path follows the text.
inline constexpr const char* kDownloadedNotInstalled = "downloaded, not installed";
inline constexpr const char* kInstallerBusy = "another installation holds the package system's lock";

inline UpdaterFailure platform_not_found(const std::string& key) {
  return {UpdaterError::PlatformNotFound,
          "the platform `" + key + "` was not found in the response `platforms` object"};
}

}  // namespace marrowlace::updater
