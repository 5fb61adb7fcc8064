#include "shell/page_events.h"

#include <webkit2/webkit2.h>

#include "core/page_event.h"
#include "shell/app.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

struct Pending {
  App* app;
  std::string script;
};

gboolean deliver(gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  for (const auto& window : pending->app->windows()) {
    WebKitWebView* view = window->web_view();
    if (!shows_program_page(view)) continue;
    webkit_web_view_evaluate_javascript(view, pending->script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  delete pending;
  return G_SOURCE_REMOVE;
}

}  // namespace

void emit_to_pages(App& app, std::string_view event, const nlohmann::json& payload) {
  auto* pending = new Pending{&app, core::page_event_script(event, payload)};
  if (g_main_context_is_owner(g_main_context_default())) {
    deliver(pending);
  } else {
    // The same priority as a task's answer (see command_scheme.cpp), so an
    // event sent before an answer still reaches the page before it.
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver, pending, nullptr);
  }
}

}  // namespace marrowlace::shell
