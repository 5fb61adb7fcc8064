/*
 * Adds the window operations, each a small function that works on a window already found to exist.
 * The shared wrapper made in initialize looks up "main" on every call and refuses if it is gone,
 * so the functions themselves don't check for it. All of them run on the main loop, where GTK
 * calls belong.
 */
#include "shell/plugins/window_plugin.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/command_args.h"
#include "shell/app.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

using core::PluginCall;
using core::Reply;

using WindowWork = Reply (*)(Window&, const PluginCall&);

Reply set_title(Window& window, const PluginCall& call) {
  auto title = core::take<std::string>(call.request, "title");
  if (!title) return Reply::reject(title.error().message);
  gtk_window_set_title(window.gtk_window(), title.value().c_str());
  return Reply::json(nullptr);
}

// Destroys the widget directly, without the "delete-event" that a user's close sends, so no
// handler of that signal can hold it back.
Reply destroy(Window& window, const PluginCall&) {
  gtk_widget_destroy(GTK_WIDGET(window.gtk_window()));
  return Reply::json(nullptr);
}

bool is_fullscreen(Window& window) {
  // Null until the window is realized, which counts as not fullscreen.
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window.gtk_window()));
  return shown && (gdk_window_get_state(shown) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

Reply fullscreen_state(Window& window, const PluginCall&) { return Reply::json(is_fullscreen(window)); }

// Only asks the window manager, which may act later or not at all, so is_fullscreen can still give
// the old state right after this answers.
Reply set_fullscreen(Window& window, const PluginCall& call) {
  auto fullscreen = core::take<bool>(call.request, "fullscreen");
  if (!fullscreen) return Reply::reject(fullscreen.error().message);
  if (fullscreen.value()) {
    gtk_window_fullscreen(window.gtk_window());
  } else {
    gtk_window_unfullscreen(window.gtk_window());
  }
  return Reply::json(nullptr);
}

Reply set_background_color(Window& window, const PluginCall& call) {
  auto color = core::take<std::string>(call.request, "color");
  if (!color) return Reply::reject(color.error().message);
  GdkRGBA rgba{};
  // "#1e2a3b" gives red 30/255, green 42/255, blue 59/255 and full opacity; text GDK can't parse
  // is refused before anything changes.
  if (!gdk_rgba_parse(&rgba, color.value().c_str())) {
    return Reply::reject(core::CommandError{core::CommandErrorKind::invalid, "not a colour: " + color.value()});
  }
  // Without a web view the colour is dropped and the answer is still null.
  if (window.web_view()) webkit_web_view_set_background_color(window.web_view(), &rgba);
  return Reply::json(nullptr);
}

}  // namespace

ShellResult WindowControlPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  const std::pair<const char*, WindowWork> operations[] = {
      {"set_title", set_title},
      {"destroy", destroy},
      {"is_fullscreen", fullscreen_state},
      {"set_fullscreen", set_fullscreen},
      {"set_background_color", set_background_color},
  };
  for (const auto& operation : operations) {
    // Copied into the lambda by value, since the table ends with initialize; app is held by
    // reference and must outlive the operations.
    const WindowWork work = operation.second;
    app.plugin_operations().add("window", operation.first, {core::Runs::main, [&app, work](const PluginCall& call) {
                                                              Window* window = app.window("main");
                                                              if (!window || !window->gtk_window()) {
                                                                return Reply::reject("the window main is gone");
                                                              }
                                                              return work(*window, call);
                                                            }});
  }
  return Done{};
}

}  // namespace marrowlace::shell
