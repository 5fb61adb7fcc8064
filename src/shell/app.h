#pragma once
// The application: built once from plugins, states and the configuration,
// then handed the main thread for the rest of the process.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_context.h"
#include "core/channel.h"
#include "core/state_registry.h"
#include "shell/plugin.h"
#include "shell/shell_error.h"

// Forward declarations spelled as the C headers spell them.
// NOLINTBEGIN(modernize-use-using,bugprone-reserved-identifier)
typedef struct _GtkApplication GtkApplication;
typedef struct _GApplicationCommandLine GApplicationCommandLine;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;
// NOLINTEND(modernize-use-using,bugprone-reserved-identifier)

namespace marrowlace::shell {

class App;
class Window;

enum class RunEvent { ready, exit };
using RunEventCallback = std::function<void(App&, RunEvent)>;
using SetupHook = std::function<void(App&)>;

// A later launch's command line, as the running instance receives it.
struct SecondLaunch {
  std::vector<std::string> args;  // the program path first
  std::string cwd;
};

class AppBuilder {
 public:
  AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
  template <typename T>
  AppBuilder& manage(std::shared_ptr<T> state) {
    if (!states_.manage(std::move(state))) duplicate_state_ = true;
    return *this;
  }
  AppBuilder& setup(SetupHook hook);
  // The handler of the program's own commands (the command dispatcher).
  // Without one, every program command is answered as not found.
  AppBuilder& invoke_handler(core::InvokeHandler handler);

  // Builds the application: opens the display, creates the event loop and
  // initialises the plugins in registration order. A later launch that
  // handed over to the running instance comes back as an app that only
  // reports its exit code from run().
  Result<std::unique_ptr<App>, ShellError> build(config::AppContext context, std::vector<std::string> args);

 private:
  std::vector<std::unique_ptr<Plugin>> plugins_;
  StateRegistry states_;
  SetupHook setup_;
  core::InvokeHandler invoke_handler_;
  bool duplicate_state_ = false;
};

class App {
 public:
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const config::AppContext& context() const { return context_; }
  const StateRegistry& states() const { return states_; }
  template <typename T>
  std::shared_ptr<T> state() const {
    return states_.get<T>();
  }
  template <typename T>
  T* plugin() const {
    for (const auto& p : plugins_) {
      if (auto* found = dynamic_cast<T*>(p.get())) return found;
    }
    return nullptr;
  }
  const std::vector<std::string>& launch_args() const { return args_; }
  GtkApplication* gtk() const { return gtk_; }

  Window* window(std::string_view label) const;
  // The window whose web view this is, or null.
  Window* window_for(WebKitWebView* view) const;
  const std::vector<std::unique_ptr<Window>>& windows() const { return windows_; }

  // Plugins publish their operations here when they are initialised.
  core::PluginOperations& plugin_operations() { return plugin_operations_; }
  // Where every request of the interface arrives (see command_scheme.h).
  const core::Channel& channel() const { return *channel_; }

  // The one web context of the program's web views (storage kept between
  // runs, program pages served from the asset table); made on first use.
  WebKitWebContext* web_context();

  // Runs the event loop until the last window closes; returns the exit code.
  int run(const RunEventCallback& on_event);

  // Used by the single-instance plugin.
  void make_single_instance(std::function<void(App&, const SecondLaunch&)> on_second_launch);
  bool handed_over() const { return handed_over_exit_.has_value(); }

  // Starts the program again after the event loop ends.
  void request_restart() { restart_requested_ = true; }

 private:
  friend class AppBuilder;
  App(config::AppContext context, std::vector<std::string> args);
  static int on_command_line(GtkApplication*, GApplicationCommandLine*, App* self);
  void create_windows();
  void publish_app_queries();

  config::AppContext context_;
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  StateRegistry states_;
  SetupHook setup_;
  core::PluginOperations plugin_operations_;
  std::shared_ptr<const core::CommandEnv> command_env_;
  std::unique_ptr<core::Channel> channel_;
  GtkApplication* gtk_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
  std::vector<std::unique_ptr<Window>> windows_;
  std::function<void(App&, const SecondLaunch&)> on_second_launch_;
  std::optional<int> handed_over_exit_;
  bool started_ = false;
  bool restart_requested_ = false;
  const RunEventCallback* on_event_ = nullptr;
};

}  // namespace marrowlace::shell
