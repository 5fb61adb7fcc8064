#pragma once
// The option records of the two export pickers, read from a JSON object or
// from a JSON array of the values in field order.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.h"

namespace marrowlace::files {

struct ExportPickOptions {
  std::string kind;
  std::string title;
  std::string suggested_name;  // empty: none proposed
  std::string filter_name;
  std::optional<std::string> default_folder;
};

struct ExportFolderOptions {
  std::string title;
  std::optional<std::string> default_folder;
  std::optional<std::string> kind;          // none: "pictures"
  std::optional<std::uint32_t> max_writes;  // can only lower the kind's limit
};

// The message says which field is missing or of the wrong type.
enum class OptionsError { invalid };

Result<ExportPickOptions, OptionsError> export_pick_options_from_json(const nlohmann::json& json);
Result<ExportFolderOptions, OptionsError> export_folder_options_from_json(const nlohmann::json& json);

}  // namespace marrowlace::files
