#pragma once
// The updater's entry of the built-in plugin settings (`plugins.updater`).
// Reading it refuses what the updater could not work with safely: an
// endpoint that is not https, a key given twice, an unknown install mode.
// Nothing here can weaken TLS: there is no setting for it.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.h"

namespace marrowlace::updater {

enum class InstallMode { basicUi, quiet, passive };

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // address templates, each an absolute https URL
  std::string pubkey;                  // Base64 of a minisign public-key file
  InstallMode install_mode = InstallMode::passive;
  std::vector<std::string> installer_args;
};

enum class SettingsError { invalid, insecure_endpoint };

Result<UpdaterSettings, SettingsError> parse_updater_settings(const nlohmann::ordered_json& settings);

}  // namespace marrowlace::updater
