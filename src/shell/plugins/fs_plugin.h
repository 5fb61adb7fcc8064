#pragma once
// The file-system plugin: the interface's own file access (its two storage
// folders, the default charts folder, files the user picked or opened),
// each path judged against the scopes of the grants that let the request
// through and the run-time scope.
//
// A path must be absolute, free of ".." steps and NUL, and allowed both as
// written and with its links resolved, so a link cannot lead out of the
// scope. Writes go through the atomic writer (temporary sibling, flushed,
// renamed over the target).
//
// A path must be judged again where it really is when it is opened: every
// operation opens the folder (or the file) once, checks where the
// descriptor really is, and works relative to it, so a folder swapped for a
// link meanwhile cannot lead it out.
//
// Rejections are {"kind", "message"}: "forbidden" ("forbidden path: <path>")
// for a path outside the scope, "invalid" for a malformed request, and for a
// failure of the system the file commands' kind of the error ("locationGone",
// "diskFull", "noPermission", "nameTooLong", "notAFile", "exists", "other")
// with the system's text and "(os error N)".

#include <memory>

#include "core/channel.h"
#include "core/fs_runtime_scope.h"
#include "files/atomic_writer.h"
#include "shell/plugin.h"

namespace marrowlace::shell {

// Publishes fs/read_file, fs/write_file, fs/stat, fs/read_dir, fs/exists,
// fs/mkdir, fs/rename and fs/remove; each runs on the pool for blocking
// work.
void publish_fs_operations(core::PluginOperations& operations, const std::shared_ptr<const core::FsRuntimeScope>& scope,
                           const files::Sleeper& sleep = files::real_sleeper());

class FileSystemPlugin final : public Plugin {
 public:
  explicit FileSystemPlugin(std::shared_ptr<const core::FsRuntimeScope> scope) : scope_(std::move(scope)) {}
  std::string_view name() const override { return "fs"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;

 private:
  std::shared_ptr<const core::FsRuntimeScope> scope_;
};

}  // namespace marrowlace::shell
