#pragma once
// The dialog plugin: the system's open and save dialogs for the interface.
// What the user picks joins the file-system plugin's run-time scope (a file
// as itself, a folder with its entries), so the interface may then read and
// write it through the file-system plugin and the file commands.

#include <memory>

#include "core/channel.h"
#include "core/fs_runtime_scope.h"
#include "files/dialogs.h"
#include "shell/plugin.h"

namespace marrowlace::shell {

struct DialogsAccess {
  std::shared_ptr<files::Dialogs> save;
  std::shared_ptr<files::OpenDialogs> open;
  std::shared_ptr<core::FsRuntimeScope> scope;
};

// Publishes dialog/open and dialog/save; each waits for the user on the pool
// for blocking work.
//
// dialog/open {title, defaultPath, directory, multiple, filters [{name,
// extensions}]}: the picked path, the list of them when `multiple`, or null.
// dialog/save {title, defaultPath, filters}: the path or null. A
// `defaultPath` that is a folder is where the dialog starts; any other path
// starts it in its folder (and proposes its name when saving).
void publish_dialog_operations(core::PluginOperations& operations, const DialogsAccess& access);

class DialogsPlugin final : public Plugin {
 public:
  explicit DialogsPlugin(DialogsAccess access) : access_(std::move(access)) {}
  std::string_view name() const override { return "dialog"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;

 private:
  DialogsAccess access_;
};

}  // namespace marrowlace::shell
