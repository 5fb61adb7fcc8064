/*
 * Assembles the application in a builder, runs it and ends the process itself. Plugins and shared
 * states go in first; the configuration is then built on a thread that is joined before its result
 * is read. That configuration yields the folders and the file scope, which the file commands and
 * the plugins share, and is finally moved into the built application. Whatever reads the
 * configuration or the arguments must therefore come before the build call.
 */
#include "lib/startup.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ai/ai_state.h"
#include "base/diagnostics.h"
#include "core/dispatcher.h"
#include "core/fs_runtime_scope.h"
#include "face/face_state.h"
#include "files/export_grants.h"
#include "files/files_context.h"
#include "files/gtk_dialogs.h"
#include "files/known_folders.h"
#include "fonts/system_fonts.h"
#include "lib/setup_app.h"
#include "ocr/ocr_state.h"
#include "open_files/pending_open_files.h"
#include "open_files/second_instance.h"
#include "quit_guard/quit_gate.h"
#include "service/service_request.h"
#include "service/store_download.h"
#include "shell/app.h"
#include "shell/plugins/basic.h"
#include "shell/plugins/deep_link.h"
#include "shell/plugins/dialog_plugin.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/opener.h"
#include "shell/plugins/single_instance.h"
#include "shell/plugins/webview_plugin.h"
#include "shell/plugins/window_plugin.h"
#include "subject/subject_state.h"
#include "updater/updater_plugin.h"

namespace marrowlace {

namespace {

constexpr std::size_t kConfigStackBytes = std::size_t{8} * 1024 * 1024;
constexpr int kFatalExit = 101;

// Being noreturn, this lets callers use a result right after their failure check, with no other
// way out.
[[noreturn]] void fail(const std::string& message) {
  diagnostic(message);
  std::exit(kFatalExit);
}

// Lives on the starting thread's stack and is lent to the new thread by address. The join keeps it
// alive long enough and orders the write of the result before its reading.
struct ConfigJob {
  const ContextBuilder* build;
  config::AssetTable assets;                                              // in (moved)
  std::optional<Result<config::AppContext, config::ConfigError>> result;  // out (moved)
};

void* build_config_thread(void* data) {
  auto* job = static_cast<ConfigJob*>(data);
  // The outcome travels through the job, so the thread's own return value stays null and the join
  // ignores it.
  job->result.emplace((*job->build)(std::move(job->assets)));
  return nullptr;
}

config::AppContext build_config_on_own_thread(config::AssetTable assets, const ContextBuilder& build) {
  ConfigJob job{&build, std::move(assets), std::nullopt};
  pthread_attr_t attr;
  pthread_t thread;
  // These calls return an error number rather than setting errno. The chain stops at the first
  // failure, so no thread starts with a stack of another size.
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kConfigStackBytes) != 0 ||
      pthread_create(&thread, &attr, build_config_thread, &job) != 0) {
    fail("cannot create a thread with an 8 MiB stack for building the configuration");
  }
  pthread_attr_destroy(&attr);
  // Named before the join, since the handle is no longer valid afterwards. Linux allows 15
  // characters at most for a thread name.
  pthread_setname_np(thread, "vq-config");
  pthread_join(thread, nullptr);
  // An empty optional means the thread stored nothing; a stored error brings its own message.
  if (!job.result || !job.result->ok()) {
    fail("creating the configuration failed: " + (job.result ? job.result->error().message : "no result"));
  }
  return std::move(*job.result).value();
}

}  // namespace

void run_with(std::vector<std::string> args, config::AssetTable assets, const ContextBuilder& build) {
  // With tracing on, marks the end of the program's loading (its libraries
  // and their initialisers) for the start-up bench.
  trace("start-up: running");
  shell::AppBuilder builder;
  builder.plugin(std::make_unique<shell::SingleInstancePlugin>(handle_second_instance))
      .plugin(std::make_unique<shell::DeepLinkPlugin>())
      .plugin(std::make_unique<shell::OpenerPlugin>())
      .plugin(std::make_unique<shell::ProcessPlugin>())
      .plugin(std::make_unique<shell::WindowControlPlugin>())
      .plugin(std::make_unique<shell::WebviewPlugin>())
      .plugin(std::make_unique<shell::OsPlugin>())
      .plugin(updater::new_updater_builder().build());

  builder.manage(std::make_shared<PendingOpenFiles>())
      .manage(std::make_shared<QuitGate>())
      .manage(std::make_shared<ExportGrant>())
      .manage(std::make_shared<ExportFolderGrant>())
      .manage(std::make_shared<SubjectState>())
      .manage(std::make_shared<FaceState>())
      .manage(std::make_shared<SystemFontsState>())
      .manage(std::make_shared<AiState>())
      .manage(std::make_shared<OcrState>())
      .manage(std::make_shared<service::ServiceEndpoint>(service::program_service_endpoint()))
      .manage(std::make_shared<service::StoreDownloads>());
  // The handler and the set-up task are only registered here; the states they look up are managed
  // on this same builder.
  builder.invoke_handler(core::invoke_handler);
  builder.setup(setup_app);

  // Comes before the version check because the printed name and version are read from the
  // configuration. A configuration that fails to build thus ends a "--version" run with 101 as
  // well.
  config::AppContext context = build_config_on_own_thread(std::move(assets), build);
  trace("start-up: configuration built");

  // "--version" alone: the name and version on standard output, before any
  // display or running instance is asked (installers and package checks
  // run it without a desktop).
  if (args.size() == 2 && args[1] == "--version") {
    const auto& identity = context.identity;
    std::printf("%s %s\n", identity.name.c_str(), context.configuration.version.value_or("").c_str());
    std::fflush(stdout);
    std::exit(0);
  }

  // The file commands' world: the XDG folders named by the configuration,
  // the file-system plugin's run-time scope over them and the system dialogs.
  const auto& identity = context.configuration;
  // Managed like the other states, so setup_app finds this context and its scope when it restores
  // the file grants.
  auto files_context = std::make_shared<files::FilesContext>();
  files_context->places = files::xdg_file_places(identity.identifier, identity.product_name);
  const config::BaseFolders base_folders{files::xdg_config_folder(identity.identifier).value_or(""),
                                         files_context->places.local_data.value_or(""),
                                         files_context->places.documents.value_or("")};
  // One scope object is shared by the file commands, the file-system plugin and the dialogs
  // plugin, so a change made through one holds for the others.
  const auto fs_scope =
      std::make_shared<core::FsRuntimeScope>(config::global_scope(context.access_table, "fs"), base_folders);
  const auto dialogs = std::make_shared<files::GtkDialogs>();
  files_context->scope = fs_scope;
  files_context->dialogs = dialogs;
  builder.manage(std::move(files_context));
  // The interface's own file access, its dialogs and folders, in that scope.
  builder.plugin(std::make_unique<shell::FileSystemPlugin>(fs_scope))
      .plugin(std::make_unique<shell::DialogsPlugin>(shell::DialogsAccess{dialogs, dialogs, fs_scope}))
      .plugin(std::make_unique<shell::PathPlugin>(base_folders));

  // Both arguments are moved away here, and the references into the configuration taken above must
  // not be read afterwards.
  auto app = builder.build(std::move(context), std::move(args));
  if (!app) fail("error while building the Marrowlace app: " + app.error().message);

  const int status = app.value()->run([](shell::App&, shell::RunEvent) {});
  // std::exit runs no destructors of local objects, so the application is destroyed by hand first.
  app.value().reset();
  std::exit(status);
}

}  // namespace marrowlace
