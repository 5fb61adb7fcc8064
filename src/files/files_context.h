#pragma once
// Everything the file commands depend on beyond their arguments: where the
// program keeps its records, the shell's file-system scope, the dialogs and
// the sleeps between rename attempts. The program builds one at start-up.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/atomic_writer.h"
#include "files/dialogs.h"
#include "files/file_scope.h"

namespace marrowlace::files {

struct FilePlaces {
  std::optional<std::filesystem::path> local_data;  // the application's local-data folder
  std::optional<std::filesystem::path> documents;   // the user's Documents folder
  std::optional<std::string> product_name;          // names the default charts folder
  std::optional<std::filesystem::path> config;      // the application's configuration folder
};

struct FilesContext {
  FilePlaces places;
  std::shared_ptr<FileScope> scope;  // none: nothing is allowed beyond the charts folder
  std::shared_ptr<Dialogs> dialogs;  // needed by the commands that show a dialog
  Sleeper sleep = real_sleeper();
};

}  // namespace marrowlace::files
