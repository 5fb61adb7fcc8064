/*
 * Turns the updater's JSON entry into a checked UpdaterSettings, stopping at the first fault.
 * parse_updater_settings goes through endpoints, pubkey and windows in that order, which decides
 * the error a caller sees when several keys are wrong. The helpers hand failures up as Result
 * errors, and read_windows writes into the half-built struct, which is dropped if it fails. Keys
 * that are not looked up are ignored.
 */
#include "updater/updater_settings.h"

#include "updater/updater_error.h"
#include "updater/url.h"

namespace marrowlace::updater {

namespace {

using json = nlohmann::ordered_json;

Error<SettingsError> invalid(const std::string& what) {
  return {SettingsError::invalid, "invalid updater settings: " + what};
}

// The value of a key that may also be written hyphenated; null when absent.
// Both forms at once are a duplicate.
Result<const json*, SettingsError> either(const json& section, const char* key, const char* hyphenated) {
  const bool plain = section.contains(key);
  const bool other = hyphenated != nullptr && section.contains(hyphenated);
  if (plain && other) return invalid(std::string("duplicate field `") + key + "`");
  // operator[] on a const json requires the key to exist, hence the contains calls first. The
  // result points into section, which must outlive it. A key holding null still counts as present:
  // it yields a pointer to a json null, not nullptr.
  if (plain) return &section[key];
  if (other) return &section[hyphenated];
  return static_cast<const json*>(nullptr);
}

Result<std::vector<std::string>, SettingsError> texts(const json& value, const char* key) {
  if (!value.is_array()) return invalid(std::string(key) + " must be a list of texts");
  std::vector<std::string> out;
  for (const auto& v : value) {
    if (!v.is_string()) return invalid(std::string(key) + " must be a list of texts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

Result<Done, SettingsError> read_windows(const json& windows, UpdaterSettings& out) {
  if (windows.is_null()) return Done{};
  if (!windows.is_object()) return invalid("windows must be an object or null");
  auto args = either(windows, "installerArgs", "installer-args");
  if (!args) return args.error();
  if (args.value() != nullptr) {
    auto list = texts(*args.value(), "installerArgs");
    if (!list) return list.error();
    out.installer_args = std::move(list).value();
  }
  auto mode = either(windows, "installMode", "install-mode");
  if (!mode) return mode.error();
  if (const json* m = mode.value()) {
    // Exactly these spellings: "Passive" is an unknown value, not a mode.
    if (*m == "basicUi") {
      out.install_mode = InstallMode::basicUi;
    } else if (*m == "quiet") {
      out.install_mode = InstallMode::quiet;
    } else if (*m == "passive") {
      out.install_mode = InstallMode::passive;
    } else {
      // dump() keeps the JSON form, so the text Passive appears in quotes while a null or a number
      // appears bare.
      return invalid("unknown variant " + m->dump() + " of installMode, expected one of basicUi, quiet, passive");
    }
  }
  return Done{};
}

}  // namespace

Result<UpdaterSettings, SettingsError> parse_updater_settings(const json& settings) {
  if (!settings.is_object()) return invalid("expected an object");
  UpdaterSettings out;
  if (settings.contains("endpoints")) {
    auto list = texts(settings["endpoints"], "endpoints");
    if (!list) return list.error();
    for (const auto& endpoint : list.value()) {
      auto url = parse_absolute_url(endpoint);
      if (!url) return invalid(url.error().message);
      if (url.value().scheme != "https")
        return Error<SettingsError>{SettingsError::insecure_endpoint, kInsecureEndpoint};
    }
    out.endpoints = std::move(list).value();
  }
  if (!settings.contains("pubkey")) return invalid("missing field `pubkey`");
  if (!settings["pubkey"].is_string()) return invalid("pubkey must be a text");
  out.pubkey = settings["pubkey"].get<std::string>();
  if (settings.contains("windows")) {
    auto windows = read_windows(settings["windows"], out);
    if (!windows) return windows.error();
  }
  return out;
}

}  // namespace marrowlace::updater
