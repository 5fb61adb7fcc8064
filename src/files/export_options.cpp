/*
 * Turns the JSON options of the two export pickers into structs, taking either an object or an
 * array of values. Both functions run the same way: one reader hands out the fields in turn and
 * notes the first problem, which is looked at once, after the last field. A struct is returned
 * only when no problem was noted.
 */
#include "files/export_options.h"

#include <limits>

namespace marrowlace::files {

namespace {

// Reads fields by name from an object, or by position from an array. A
// missing optional field and JSON null both mean "none"; keys nobody asks
// for are ignored.
class Fields {
 public:
  // Only a reference is kept, so the JSON must outlive the reader.
  explicit Fields(const nlohmann::json& json) : json_(json) {}

  bool usable() const { return json_.is_object() || json_.is_array(); }

  // An empty string counts as present, even for a required field.
  std::optional<std::string> text(const char* name, bool required) {
    const auto* value = next(name);
    if (!value || value->is_null()) {
      if (required) fail(std::string("missing field `") + name + "`");
      return std::nullopt;
    }
    if (!value->is_string()) {
      fail(std::string("invalid type for `") + name + "`, expected a string");
      return std::nullopt;
    }
    return value->get<std::string>();
  }

  std::optional<std::uint32_t> u32(const char* name) {
    const auto* value = next(name);
    if (!value || value->is_null()) return std::nullopt;
    // Negative numbers and fractions are not unsigned in the parsed JSON, so -1 and 2.0 are
    // refused. The value is compared at 64 bits before narrowing, so 4294967296 is refused instead
    // of wrapping to 0.
    if (!value->is_number_unsigned() || value->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
      fail(std::string("invalid value for `") + name + "`, expected a u32");
      return std::nullopt;
    }
    return value->get<std::uint32_t>();
  }

  const std::optional<std::string>& problem() const { return problem_; }

 private:
  const nlohmann::json* next(const char* name) {
    // In an array each call uses up one place whatever the name, so callers must ask in field
    // order. Past the end, a field counts as missing.
    if (json_.is_array()) return position_ < json_.size() ? &json_[position_++] : nullptr;
    const auto found = json_.find(name);
    return found == json_.end() ? nullptr : &*found;
  }
  void fail(std::string message) {
    // Later problems are dropped, so the message names the first bad field.
    if (!problem_) problem_ = std::move(message);
  }

  const nlohmann::json& json_;
  std::size_t position_ = 0;
  std::optional<std::string> problem_;
};

Error<OptionsError> options_error(std::string message) { return {OptionsError::invalid, std::move(message)}; }

const char* const kNotARecord = "expected an object or an array";

}  // namespace

Result<ExportPickOptions, OptionsError> export_pick_options_from_json(const nlohmann::json& json) {
  Fields fields(json);
  if (!fields.usable()) return options_error(kNotARecord);
  ExportPickOptions options;
  // The empty fallback only fills the struct until the problem check below, which rejects a
  // missing required field.
  options.kind = fields.text("kind", true).value_or("");
  options.title = fields.text("title", true).value_or("");
  options.suggested_name = fields.text("suggestedName", true).value_or("");
  options.filter_name = fields.text("filterName", true).value_or("");
  options.default_folder = fields.text("defaultFolder", false);
  if (fields.problem()) return options_error(*fields.problem());
  return options;
}

Result<ExportFolderOptions, OptionsError> export_folder_options_from_json(const nlohmann::json& json) {
  Fields fields(json);
  if (!fields.usable()) return options_error(kNotARecord);
  ExportFolderOptions options;
  // For an array this order is the format: ["T", null, null, 10] sets the title and a limit of 10,
  // with the nulls holding the places between.
  options.title = fields.text("title", true).value_or("");
  options.default_folder = fields.text("defaultFolder", false);
  options.kind = fields.text("kind", false);
  options.max_writes = fields.u32("maxWrites");
  if (fields.problem()) return options_error(*fields.problem());
  return options;
}

}  // namespace marrowlace::files
