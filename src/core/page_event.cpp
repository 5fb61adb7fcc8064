/*
 * Turns an event into script text that tests for the page's function before calling it.
 */
#include "core/page_event.h"

namespace marrowlace::core {

std::string page_event_script(std::string_view event, const nlohmann::json& payload) {
  const auto ascii = [](const nlohmann::json& value) {
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw.
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  };
  const std::string function = "window." + std::string(kPageEventFunction);
  return "typeof " + function + " === \"function\" && " + function + "(" + ascii(std::string(event)) + ", " +
         ascii(payload) + ");";
}

}  // namespace marrowlace::core
