/*
 * Finds the running program's folder through /proc and opens files with the desktop's default
 * handler.
 */
#include "shell/linux_system_shell.h"

#include <gio/gio.h>

namespace marrowlace::shell {

std::optional<std::string> LinuxSystemShell::resource_folder() const {
  gchar* program = g_file_read_link("/proc/self/exe", nullptr);
  if (!program) return std::nullopt;
  gchar* folder = g_path_get_dirname(program);
  std::string out(folder);
  g_free(folder);
  g_free(program);
  return out;
}

bool LinuxSystemShell::open_with_default_program(const std::string& path) const {
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  const bool opened = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  g_free(uri);
  g_object_unref(file);
  return opened;
}

}  // namespace marrowlace::shell
