#include "lib/setup_app.h"

#include <cstdlib>

#include "base/diagnostics.h"
#include "files/file_grants.h"
#include "files/stale_sweep.h"
#include "open_files/open_files.h"
#include "shell/permission_handler.h"
#include "shell/window.h"

namespace marrowlace {

namespace {

constexpr int kFatalExit = 101;

}  // namespace

void setup_app(shell::App& app) {
  if (const auto files_context = app.state<files::FilesContext>()) {
    files::restore_file_grants(*files_context);
    if (!files::start_stale_file_sweep(*files_context)) {
      diagnostic("cannot start the clean-up of the charts folder");
      std::exit(kFatalExit);
    }
  }

  if (auto* main = app.window("main"); main && main->web_view()) {
    shell::install_permission_handler(main->web_view(), shell::kDevelopmentBuild);
  }

  const auto& args = app.launch_args();
  collect_launch_files(app, {args.empty() ? args.end() : args.begin() + 1, args.end()}, OpenFilesSource::launch);
  keep_open_files_across_reloads(app);
}

}  // namespace marrowlace
