#include "updater/program_installation.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <future>

#include "shell/plugins/basic.h"
#include "shell/window.h"
#include "updater/launcher_linux.h"
#include "updater/system_package.h"

namespace marrowlace::updater {

namespace {

// Runs `work` on the main thread and waits for it (the installation runs on
// a task of the pool).
void on_main_thread(std::function<void()> work) {
  struct Call {
    std::function<void()> work;
    std::promise<void> done;
  };
  Call call{std::move(work), {}};
  auto finished = call.done.get_future();
  g_main_context_invoke(
      nullptr,
      [](gpointer data) {
        auto* c = static_cast<Call*>(data);
        c->work();
        c->done.set_value();
        return G_SOURCE_REMOVE;
      },
      &call);
  finished.wait();
}

}  // namespace

InstallSettings program_install_settings(const shell::App& app, const UpdaterSettings& settings) {
  return {app.context().identity.name, settings.install_mode, settings.installer_args, app.launch_args(), true};
}

Installation program_installation(shell::App& app, const UpdaterOverrides& overrides) {
  Installation installation;
  installation.root = user_update_root();
  // This launcher starts Linux programs only; a Windows installer can never run here.
  installation.windows_installers = false;
  SystemPackageInstall system;
  if (overrides.package_installer) {
    // A chosen installer holds none of dpkg's locks, so another installation
    // on this machine never makes it busy.
    system.installer = {*overrides.package_installer, InstallerAnswers::pkexec};
  } else {
    system.installer = find_package_installer([](const std::filesystem::path& path) {
      std::error_code ignored;
      return std::filesystem::exists(path, ignored);
    });
    system.locked = package_system_locked;
  }
  system.run = run_program;
  installation.install_system_package = [system](const std::filesystem::path& package) {
    return install_system_package(package, system);
  };
  installation.installed_program = "/usr/bin/" + app.context().identity.short_name;
  // The shell's clean-up: the windows go away so nothing more reaches the
  // page, whose work was saved before the installation was asked for.
  installation.before_exit = [&app] {
    on_main_thread([&app] {
      for (const auto& window : app.windows()) gtk_widget_hide(GTK_WIDGET(window->gtk_window()));
    });
  };
  installation.launch = [&app](const InstallerCommand& command, const std::filesystem::path&) {
    auto started = start_program(command);
    if (!started) {
      on_main_thread([&app] { shell::ProcessPlugin::restart(app); });
      return started;
    }
    if (const auto* paths = app.plugin<shell::PathPlugin>()) {
      std::error_code ignored;
      std::filesystem::remove(paths->folders().app_local_data / kInstallFailureFile, ignored);
    }
    // At once: the shell was cleaned up and the installed program is starting.
    ::_exit(0);
  };
  return installation;
}

}  // namespace marrowlace::updater
