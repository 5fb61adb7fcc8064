#pragma once
// Small plugins whose work is a few operations the interface asks for
// through the command channel: process control, the path resolver's
// folders and the system's release. They hold no settings.

#include "config/path_scope.h"
#include "shell/app.h"
#include "shell/plugin.h"

namespace marrowlace::shell {

// process/restart: answers null, then ends the event loop; the program
// starts again once it has ended.
class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
  static void restart(App& app);
};

// path/resolve_directory {directory}: the folder of "appConfig",
// "appLocalData", "home" or "document" as text. A folder the system does
// not name is refused with the kind "notFound".
class PathPlugin final : public Plugin {
 public:
  // `home` empty: the system's home folder.
  PathPlugin(config::BaseFolders folders, std::string home = {})
      : folders_(std::move(folders)), home_(std::move(home)) {}
  std::string_view name() const override { return "path"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
  // The answer of path/resolve_directory.
  core::Reply resolve_directory(const core::PluginCall& call) const;
  const config::BaseFolders& folders() const { return folders_; }

 private:
  config::BaseFolders folders_;
  std::string home_;
};

// os/info: {"version", "arch", "host"}, the kernel's release, the machine's
// architecture and the computer's name as uname names them ("6.12.9-amd64",
// "x86_64", "workshop"), for support reports, which quote the first two and
// scrub the third; the web view tells none. Each is null when uname fails.
class OsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "os"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
  static core::Reply info(const core::PluginCall& call);
};

}  // namespace marrowlace::shell
