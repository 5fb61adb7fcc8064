#pragma once
// The system's file and folder dialogs, as the file commands need them.
// Calls block until the user answers; the program's implementation shows
// them modal to the main window (gtk_dialogs.h), tests script them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace marrowlace::files {

struct FileTypeFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct SaveDialogOptions {
  std::string title;
  std::vector<FileTypeFilter> filters;
  std::string suggested_name;  // empty: none proposed
  std::optional<std::filesystem::path> start_folder;
};

struct FolderDialogOptions {
  std::string title;
  std::optional<std::filesystem::path> start_folder;
};

struct DialogAnswer {
  enum class Kind {
    cancelled,
    path,
    notAPath,  // a location without a local path (a remote or virtual one)
  };
  Kind kind = Kind::cancelled;
  std::filesystem::path path;
};

struct OpenDialogOptions {
  std::string title;
  std::vector<FileTypeFilter> filters;  // an extension "*" stands for every file
  std::optional<std::filesystem::path> start_folder;
  bool folders = false;   // pick folders instead of files
  bool multiple = false;  // more than one may be picked
};

// The open dialog, which only the file-system plugin's dialog operations
// show; a location without a local path is left out of the answer.
class OpenDialogs {
 public:
  virtual ~OpenDialogs() = default;
  // The picked paths; none when the user cancels.
  virtual std::vector<std::filesystem::path> open(const OpenDialogOptions& options) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogAnswer save_file(const SaveDialogOptions& options) = 0;
  virtual DialogAnswer pick_folder(const FolderDialogOptions& options) = 0;
};

}  // namespace marrowlace::files
