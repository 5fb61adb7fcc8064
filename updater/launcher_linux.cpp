#include "updater/launcher_linux.h"

#include <nlohmann/json.hpp>

namespace marrowlace::updater {

UpdaterResult<Done> record_launch(const InstallerCommand& command, const std::filesystem::path& folder) {
  const nlohmann::ordered_json record = {
      {"program", command.program}, {"parameters", command.parameters}, {"parameterText", command.parameter_text()}};
  const std::string text = record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return write_new_file(folder / kLaunchRecord, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace marrowlace::updater
