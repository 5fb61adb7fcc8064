#include "lib/setup_app.h"

#include <cstdlib>

#include "base/diagnostics.h"
#include "files/file_grants.h"
#include "files/known_folders.h"
#include "files/stale_sweep.h"
#include "open_files/open_files.h"
#include "shell/permission_handler.h"
#include "shell/window.h"

namespace marrowlace {

namespace {

constexpr int kFatalExit = 101;

}  // namespace

void setup_app(shell::App& app) {
  // The file commands' context when the program keeps one, else the XDG
  // places alone (no scope to restore into, but a charts folder to sweep).
  const auto kept = app.state<files::FilesContext>();
  const auto& configuration = app.context().configuration;
  const files::FilesContext files_context =
      kept ? *kept : files::FilesContext{files::xdg_file_places(configuration.identifier, configuration.product_name)};
  files::restore_file_grants(files_context);
  if (!files::start_stale_file_sweep(files_context)) {
    diagnostic("cannot start the clean-up of the charts folder");
    std::exit(kFatalExit);
  }

  if (auto* main = app.window("main"); main && main->web_view()) {
    shell::install_permission_handler(main->web_view(), shell::kDevelopmentBuild);
  }

  const auto& args = app.launch_args();
  collect_launch_files(app, {args.empty() ? args.end() : args.begin() + 1, args.end()}, OpenFilesSource::launch);
  keep_open_files_across_reloads(app);
}

}  // namespace marrowlace
