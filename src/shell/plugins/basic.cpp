/*
 * Adds process/restart, path/resolve_directory and os/info to the app's plugin operations, all to
 * run as `Runs::main`. The restart and folder handlers keep a reference to the app or a pointer to
 * the plugin, so both must outlive the registered operations. A folder request that cannot be met
 * is answered with a rejection, while os/info still gives a JSON answer when the system call
 * fails.
 */
#include "shell/plugins/basic.h"

#include <gtk/gtk.h>
#include <sys/utsname.h>

#include "core/command_args.h"

namespace marrowlace::shell {

ShellResult ProcessPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  // The handler only queues the restart and returns null at once. The idle priority ranks below
  // GLib's default one, so work already waiting at that priority is handled before the quit.
  app.plugin_operations().add("process", "restart", {core::Runs::main, [&app](const core::PluginCall&) {
                                                       // After the answer has gone out.
                                                       g_idle_add_full(
                                                           G_PRIORITY_DEFAULT_IDLE,
                                                           [](gpointer data) {
                                                             restart(*static_cast<App*>(data));
                                                             // Makes the callback run once; a source that stays
                                                             // would fire again at the next idle moment.
                                                             return G_SOURCE_REMOVE;
                                                           },
                                                           &app, nullptr);
                                                       return core::Reply::json(nullptr);
                                                     }});
  return Done{};
}

void ProcessPlugin::restart(App& app) {
  // Recorded before the quit, so the request is already in place when the event loop ends.
  app.request_restart();
  g_application_quit(G_APPLICATION(app.gtk()));
}

ShellResult PathPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  // A home folder given to the constructor wins. Without this step an empty `home_` would make
  // "home" answer notFound.
  if (home_.empty()) home_ = g_get_home_dir();
  app.plugin_operations().add("path", "resolve_directory", {core::Runs::main, [this](const core::PluginCall& call) {
                                                              return resolve_directory(call);
                                                            }});
  return Done{};
}

core::Reply PathPlugin::resolve_directory(const core::PluginCall& call) const {
  auto directory = core::take<std::string>(call.request, "directory");
  if (!directory) return core::Reply::reject(directory.error().message);
  const std::string& which = directory.value();
  std::string folder;
  if (which == "appConfig") {
    folder = folders_.app_config.string();
  } else if (which == "appLocalData") {
    folder = folders_.app_local_data.string();
  } else if (which == "document") {
    folder = folders_.document.string();
  } else if (which == "home") {
    folder = home_;
  } else {
    return core::Reply::reject(core::CommandError{core::CommandErrorKind::invalid, "unknown directory " + which});
  }
  // A known name without a folder is notFound, while an unknown name was refused as invalid above:
  // with an empty `document`, "document" gives the first and "cache" the second.
  if (folder.empty()) {
    return core::Reply::reject(
        core::CommandError{core::CommandErrorKind::notFound, "the " + which + " folder was not found"});
  }
  return core::Reply::json(folder);
}

ShellResult OsPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  app.plugin_operations().add("os", "info", {core::Runs::main, info});
  return Done{};
}

core::Reply OsPlugin::info(const core::PluginCall&) {
  struct utsname names {};
  if (uname(&names) != 0) return core::Reply::json({{"version", nullptr}, {"arch", nullptr}, {"host", nullptr}});
  // The node name is the computer's name; support reports remove it from the paths they quote.
  const nlohmann::ordered_json host = names.nodename[0] != '\0' ? nlohmann::ordered_json(names.nodename) : nullptr;
  // An empty node name gives a null `host` while the other two stay text.
  return core::Reply::json({{"version", names.release}, {"arch", names.machine}, {"host", host}});
}

}  // namespace marrowlace::shell
