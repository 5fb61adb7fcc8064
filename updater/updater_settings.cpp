#include "updater/updater_settings.h"

namespace marrowlace::updater {

namespace {

Error<SettingsError> invalid(const std::string& what) {
  return {SettingsError::invalid, "invalid updater settings: " + what};
}

bool flag(const nlohmann::ordered_json& settings, const char* key) {
  return settings.contains(key) && settings[key].is_boolean() && settings[key].get<bool>();
}

}  // namespace

Result<UpdaterSettings, SettingsError> parse_updater_settings(const nlohmann::ordered_json& settings) {
  if (!settings.is_object()) return invalid("expected an object");
  UpdaterSettings out;
  out.dangerous_insecure_transport_protocol = flag(settings, "dangerousInsecureTransportProtocol");
  out.dangerous_accept_invalid_certs = flag(settings, "dangerousAcceptInvalidCerts");
  out.dangerous_accept_invalid_hostnames = flag(settings, "dangerousAcceptInvalidHostnames");

  if (settings.contains("endpoints")) {
    if (!settings["endpoints"].is_array()) return invalid("endpoints must be a list");
    for (const auto& e : settings["endpoints"]) {
      if (!e.is_string()) return invalid("endpoints must be texts");
      const std::string endpoint = e.get<std::string>();
      if (!out.dangerous_insecure_transport_protocol && endpoint.rfind("https://", 0) != 0) {
        return Error<SettingsError>{SettingsError::insecure_endpoint,
                                    "The configured updater endpoint must use a secure protocol like `https`."};
      }
      out.endpoints.push_back(endpoint);
    }
  }
  if (out.endpoints.empty()) {
    return Error<SettingsError>{SettingsError::no_endpoints, "Updater does not have any endpoints set."};
  }
  if (!settings.contains("pubkey") || !settings["pubkey"].is_string()) return invalid("pubkey is missing");
  out.pubkey = settings["pubkey"].get<std::string>();

  if (settings.contains("windows")) {
    const auto& windows = settings["windows"];
    if (!windows.is_object()) return invalid("windows must be an object");
    if (windows.contains("installMode")) {
      const auto mode = windows["installMode"];
      if (mode == "basicUi")
        out.install_mode = InstallMode::basicUi;
      else if (mode == "quiet")
        out.install_mode = InstallMode::quiet;
      else if (mode == "passive")
        out.install_mode = InstallMode::passive;
      else
        return invalid("unknown installMode");
    }
    if (windows.contains("installerArgs")) {
      for (const auto& a : windows["installerArgs"]) {
        if (!a.is_string()) return invalid("installerArgs must be texts");
        out.installer_args.push_back(a.get<std::string>());
      }
    }
  }
  return out;
}

}  // namespace marrowlace::updater
