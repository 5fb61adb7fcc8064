// The tests-only program's overrides of the updater: the stand-in release
// service's address, its test authority and a test key, handed in by the
// end-to-end harness as MARROWLACE_E2E_UPDATER = {"endpoint", "caFile",
// "pubkey", "packageInstaller"}, the last an argument list that installs a
// Debian package in place of the system's package installation. Only the tests-only program is linked with this file;
// the product's definition answers none (product_overrides.cpp).
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "updater/updater_plugin.h"

namespace marrowlace::updater {

UpdaterOverrides program_updater_overrides() {
  const char* given = std::getenv("MARROWLACE_E2E_UPDATER");
  if (given == nullptr) return {};
  const auto json = nlohmann::json::parse(given, nullptr, false);
  if (!json.is_object()) return {};
  UpdaterOverrides overrides;
  const auto text = [&json](const char* key) -> std::optional<std::string> {
    return json.contains(key) && json[key].is_string() ? std::optional(json[key].get<std::string>()) : std::nullopt;
  };
  overrides.endpoint = text("endpoint");
  overrides.pubkey = text("pubkey");
  overrides.trust.ca_file = text("caFile");
  if (json.contains("packageInstaller") && json["packageInstaller"].is_array()) {
    std::vector<std::string> command;
    for (const auto& word : json["packageInstaller"]) {
      if (!word.is_string()) return overrides;
      command.push_back(word.get<std::string>());
    }
    overrides.package_installer = std::move(command);
  }
  return overrides;
}

}  // namespace marrowlace::updater
