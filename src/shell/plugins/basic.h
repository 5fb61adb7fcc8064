#pragma once
// Plugins whose work is operations the interface asks for through the
// command channel: the system dialogs, file access within the access
// table's scopes, and process control. They hold no settings.

#include <gtk/gtk.h>

#include "shell/app.h"
#include "shell/plugin.h"

namespace marrowlace::shell {

class DialogsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "dialog"; }
  ShellResult initialize(App&, const nlohmann::ordered_json&) override { return Done{}; }
};

class FileSystemPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  ShellResult initialize(App&, const nlohmann::ordered_json&) override { return Done{}; }
};

class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  ShellResult initialize(App&, const nlohmann::ordered_json&) override { return Done{}; }
  // Ends the event loop; the program starts again once it has ended.
  static void restart(App& app) {
    app.request_restart();
    g_application_quit(G_APPLICATION(app.gtk()));
  }
};

}  // namespace marrowlace::shell
