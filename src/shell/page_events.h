#pragma once
// Sends native events to the interface: every program page in the
// program's windows gets each event through its one event function (see
// core/page_event.h). Pages of other origins get nothing.

#include <nlohmann/json.hpp>
#include <string_view>

namespace marrowlace::shell {

class App;

// May be called from any thread; the event is handed over on the main thread.
void emit_to_pages(App& app, std::string_view event, const nlohmann::json& payload);

}  // namespace marrowlace::shell
