#pragma once
// The updater's entry of the built-in plugin settings.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.h"

namespace marrowlace::updater {

enum class InstallMode { basicUi, quiet, passive };

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // address templates
  std::string pubkey;                  // Base64 of a minisign public-key file
  InstallMode install_mode = InstallMode::passive;
  std::vector<std::string> installer_args;
  bool dangerous_insecure_transport_protocol = false;
  bool dangerous_accept_invalid_certs = false;
  bool dangerous_accept_invalid_hostnames = false;
};

enum class SettingsError { invalid, insecure_endpoint, no_endpoints };

Result<UpdaterSettings, SettingsError> parse_updater_settings(const nlohmann::ordered_json& settings);

}  // namespace marrowlace::updater
