#pragma once
// Events from the native side reach a page through one function the page
// defines, `window.__marrowlaceEvent(name, payload)`.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace marrowlace::core {

inline constexpr std::string_view kPageEventFunction = "__marrowlaceEvent";

// The script that hands one event to the page's event function, if the
// page has one. Name and payload are written as ASCII-only JSON, so no text
// can end the call early.
std::string page_event_script(std::string_view event, const nlohmann::json& payload);

}  // namespace marrowlace::core
