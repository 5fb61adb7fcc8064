/*
 * Finds a named argument in a request's JSON payload and builds the rejection texts for one that
 * is absent or does not convert.
 */
#include "core/command_args.h"

namespace marrowlace::core::detail {

namespace {

constexpr std::size_t kShownValue = 60;

// The dump escapes all non-ASCII characters, so cutting after 60 bytes cannot split a UTF-8
// sequence; a 100-byte dump is shown as 63 bytes.
std::string shown(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  if (text.size() > kShownValue) text = text.substr(0, kShownValue) + "...";
  return text;
}

}  // namespace

Result<const nlohmann::json*, ArgError> lookup(const CommandRequest& request, std::string_view key) {
  if (std::holds_alternative<Bytes>(request.payload)) {
    return Error<ArgError>{ArgError::bytes_payload, "command " + request.name + " expected a value for key " +
                                                        std::string(key) + " but the IPC call used a bytes payload"};
  }
  const auto& json = std::get<nlohmann::json>(request.payload);
  // A payload that is no object, such as null, counts as one without keys.
  if (!json.is_object()) return static_cast<const nlohmann::json*>(nullptr);
  const auto it = json.find(std::string(key));
  // Points into the request, so it is valid only while that payload lives unchanged.
  return it == json.end() ? nullptr : &*it;
}

Error<ArgError> missing_key(const CommandRequest& request, std::string_view key) {
  return {ArgError::missing_key, "command " + request.name + " missing required key " + std::string(key)};
}

Error<ArgError> invalid(const CommandRequest& request, std::string_view key, std::string_view expected,
                        const nlohmann::json& found) {
  return {ArgError::invalid, "invalid args `" + std::string(key) + "` for command `" + request.name + "`: expected " +
                                 std::string(expected) + ", found " + shown(found)};
}

}  // namespace marrowlace::core::detail
