#pragma once
// The system dialogs on a GTK desktop (GtkFileChooserNative, so a portal
// dialog where the desktop offers one). Calls may come from any thread: the
// dialog runs on the main loop and the caller waits for the answer.

#include <functional>

#include "files/dialogs.h"

using GtkWindow = struct _GtkWindow;  // NOLINT(bugprone-reserved-identifier): spelled as GTK spells it

namespace marrowlace::files {

class GtkDialogs final : public Dialogs, public OpenDialogs {
 public:
  // Modal to the program's active window (the window "main").
  GtkDialogs();
  // `parent` answers the window the dialogs are modal to, on the main
  // thread; it may answer null.
  explicit GtkDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  DialogAnswer save_file(const SaveDialogOptions& options) override;
  DialogAnswer pick_folder(const FolderDialogOptions& options) override;
  std::vector<std::filesystem::path> open(const OpenDialogOptions& options) override;

 private:
  std::function<GtkWindow*()> parent_;
};

}  // namespace marrowlace::files
