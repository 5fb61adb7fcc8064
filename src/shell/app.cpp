/*
 * Builds the GTK application and carries it from launch to exit. AppBuilder collects plugins,
 * states and hooks; build moves them into an App, sets up the command channel and initialises the
 * plugins before any window exists. run then enters the GLib loop, which calls on_command_line,
 * and the first local launch creates the windows, calls the setup hook and reports ready. If a
 * plugin asks for a single instance and another is already running, the launch is forwarded there
 * and run just returns the exit status received.
 */
#include "shell/app.h"

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "base/diagnostics.h"
#include "core/blocking_pool.h"
#include "shell/command_scheme.h"
#include "shell/linux_system_shell.h"
#include "shell/page_events.h"
#include "shell/program_scheme.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

// argv for GLib, kept alive alongside the strings.
struct Argv {
  // The pointers lead into the strings of args, so args must outlive this object and stay
  // unchanged. The closing null ends the list as C expects and is left out of count: two arguments
  // give three pointers and a count of 2.
  explicit Argv(const std::vector<std::string>& args) {
    for (const auto& a : args) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
  }
  int count() const { return static_cast<int>(pointers.size()) - 1; }
  std::vector<char*> pointers;
};

}  // namespace

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(core::InvokeHandler handler) {
  invoke_handler_ = std::move(handler);
  return *this;
}

// The collected parts are moved out of the builder, so one builder makes one App. When a plugin
// fails, the half-built App is destroyed as the error is returned.
Result<std::unique_ptr<App>, ShellError> AppBuilder::build(config::AppContext context, std::vector<std::string> args) {
  if (duplicate_state_) return shell_error(ShellError::duplicate_state, "a state type was registered twice");
  if (!gtk_init_check(nullptr, nullptr)) {
    return shell_error(ShellError::no_display, "cannot open the display (is DISPLAY set?)");
  }
  trace("start-up: display open");
  std::unique_ptr<App> app(new App(std::move(context), std::move(args)));
  app->states_ = std::move(states_);
  app->setup_ = std::move(setup_);
  app->plugins_ = std::move(plugins_);
  // The emit callback keeps a raw App pointer. The App stays at its heap address when the
  // unique_ptr is moved to the caller, so the pointer remains right.
  app->command_env_ = std::make_shared<core::CommandEnv>(
      core::CommandEnv{app->states_, std::make_shared<LinuxSystemShell>(), core::process_task_pool(),
                       [app = app.get()](std::string_view event, const nlohmann::json& payload) {
                         emit_to_pages(*app, event, payload);
                       }});
  app->channel_ = std::make_unique<core::Channel>(app->context_.access_table, app->plugin_operations_,
                                                  std::move(invoke_handler_), app->command_env_);
  app->publish_app_queries();
  // HANDLES_COMMAND_LINE makes a launch arrive as the command-line signal, this process's own
  // launch included. NON_UNIQUE holds unless make_single_instance replaces the flags.
  const auto flags = static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_NON_UNIQUE);
  app->gtk_ = gtk_application_new(app->context_.configuration.identifier.c_str(), flags);
  g_signal_connect(app->gtk_, "command-line", G_CALLBACK(App::on_command_line), app.get());

  // A plugin without an entry in the configuration is initialised with this null value.
  static const nlohmann::ordered_json kNoSettings;
  for (const auto& plugin : app->plugins_) {
    const auto& all = app->context_.configuration.plugins;
    const auto it = all.find(std::string(plugin->name()));
    auto ready = plugin->initialize(*app, it == all.end() ? kNoSettings : *it);
    if (!ready) {
      return shell_error(ShellError::plugin_failed,
                         "plugin " + std::string(plugin->name()) + " failed: " + ready.error().message);
    }
    if (app->handed_over()) break;  // a later launch: nothing more to set up
  }
  trace("start-up: plugins ready");
  return app;
}

App::App(config::AppContext context, std::vector<std::string> args)
    : context_(std::move(context)), args_(std::move(args)) {}

App::~App() {
  // Members are destroyed only after this body, so the windows are cleared by hand to let go of
  // their web views before the context and the application are released.
  windows_.clear();
  if (web_context_) g_object_unref(web_context_);
  if (gtk_) g_object_unref(gtk_);
}

WebKitWebContext* App::web_context() {
  if (web_context_) return web_context_;
  const std::string& id = context_.configuration.identifier;
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), id.c_str(), "webview", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), id.c_str(), "webview", nullptr);
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  web_context_ = webkit_web_context_new_with_website_data_manager(data);
  // The web context holds its own reference to the data manager.
  g_object_unref(data);
  // The page process loads the program's extension from "web-process" beside the program.
  if (const auto folder = command_env_->system->resource_folder()) {
    const std::string extensions = *folder + "/web-process";
    webkit_web_context_set_web_extensions_directory(web_context_, extensions.c_str());
  }
  // Both schemes are registered before a caller gets the context, so no page can start loading
  // without them.
  register_program_scheme(web_context_, context_);
  register_command_scheme(web_context_, *this);
  return web_context_;
}

Window* App::window(std::string_view label) const {
  for (const auto& w : windows_) {
    if (w->label() == label) return w.get();
  }
  return nullptr;
}

Window* App::window_for(WebKitWebView* view) const {
  for (const auto& w : windows_) {
    if (w->web_view() == view) return w.get();
  }
  return nullptr;
}

// The application group's queries for the program's name, version and
// identifier, answered from the built-in configuration.
void App::publish_app_queries() {
  const auto& configuration = context_.configuration;
  // The value is copied into the handler, so later queries do not read the configuration again. A
  // missing product name or version is answered as an empty string, not as an error.
  const auto answer = [this](std::string operation, const nlohmann::ordered_json& value) {
    plugin_operations_.add("app", std::move(operation),
                           {core::Runs::main, [value](const core::PluginCall&) { return core::Reply::json(value); }});
  };
  answer("name", configuration.product_name.value_or(""));
  answer("version", configuration.version.value_or(""));
  answer("identifier", configuration.identifier);
}

// Has to be called before run, while the application is still unregistered, because GIO does not
// allow the flags to change after registration.
void App::make_single_instance(std::function<void(App&, const SecondLaunch&)> on_second_launch) {
  on_second_launch_ = std::move(on_second_launch);
  auto* gapp = G_APPLICATION(gtk_);
  g_application_set_flags(gapp, G_APPLICATION_HANDLES_COMMAND_LINE);
  GError* error = nullptr;
  if (!g_application_register(gapp, nullptr, &error)) {
    // Without a session bus the program still runs, only not as one instance.
    diagnostic(std::string("single instance unavailable: ") + (error ? error->message : "unknown"));
    g_clear_error(&error);
    return;
  }
  if (g_application_get_is_remote(gapp)) {
    // Forward this launch's arguments and folder; the running instance
    // answers with the exit status.
    Argv argv(args_);
    // In a remote instance this call sends the arguments over and returns the status of the
    // running one. Once the status is stored, build initialises no further plugins and run returns
    // at once.
    handed_over_exit_ = g_application_run(gapp, argv.count(), argv.pointers.data());
  }
}

int App::on_command_line(GtkApplication*, GApplicationCommandLine* command_line, App* self) {
  if (!g_application_command_line_get_is_remote(command_line)) {
    // The windows and the setup hook belong to the first local launch only; started_ keeps a
    // repeated signal from making them twice.
    if (!self->started_) {
      self->started_ = true;
      trace("start-up: launch taken");
      // The windows come first, so the setup hook and the ready callback can already look them up.
      self->create_windows();
      if (self->setup_) self->setup_(*self);
      if (self->on_event_) (*self->on_event_)(*self, RunEvent::ready);
    }
    return 0;
  }
  SecondLaunch launch;
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
  for (int i = 0; i < argc; ++i) launch.args.emplace_back(argv[i]);
  g_strfreev(argv);
  // The sender's folder may be unknown; cwd then stays empty.
  if (const gchar* cwd = g_application_command_line_get_cwd(command_line)) launch.cwd = cwd;
  if (self->on_second_launch_) self->on_second_launch_(*self, launch);
  return 0;
}

void App::create_windows() {
  for (const auto& settings : context_.configuration.windows) {
    if (!settings.create) continue;
    auto created = Window::create(*this, settings);
    if (!created) {
      diagnostic("error while running the Marrowlace app: " + created.error().message);
      // Ends the event loop, and the windows listed after the failed one are not created.
      g_application_quit(G_APPLICATION(gtk_));
      return;
    }
    // Stored before the plugins are told, so a plugin can already find the window by its label.
    windows_.push_back(std::move(created).value());
    for (const auto& plugin : plugins_) plugin->window_created(*this, *windows_.back());
  }
}

int App::run(const RunEventCallback& on_event) {
  if (handed_over_exit_) return *handed_over_exit_;
  // Borrowed for the length of the loop: on_command_line calls it for ready, and it is reset below
  // before the caller's callback can go away.
  on_event_ = &on_event;
  Argv argv(args_);
  const int status = g_application_run(G_APPLICATION(gtk_), argv.count(), argv.pointers.data());
  on_event(*this, RunEvent::exit);
  on_event_ = nullptr;
  windows_.clear();
  if (restart_requested_) {
    GError* error = nullptr;
    gchar* self_path = g_file_read_link("/proc/self/exe", &error);
    std::vector<std::string> again = args_;
    if (self_path) again.insert(again.begin(), self_path);  // file, then argv[0] as given
    g_free(self_path);
    // Built after the insert, which may move the strings Argv points into. With arguments "app"
    // and "x" the list is the program's real path, "app", "x"; GLib runs the first and passes the
    // rest as argv.
    Argv restart(again);
    // If the link could not be read, error is already set and the spawn is skipped, so either
    // failure has a message to print.
    if (error || !g_spawn_async(nullptr, restart.pointers.data(), nullptr, G_SPAWN_FILE_AND_ARGV_ZERO, nullptr, nullptr,
                                nullptr, &error)) {
      diagnostic(std::string("restart failed: ") + error->message);
      g_clear_error(&error);
    }
  }
  return status;
}

}  // namespace marrowlace::shell
