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

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogAnswer save_file(const SaveDialogOptions& options) = 0;
  virtual DialogAnswer pick_folder(const FolderDialogOptions& options) = 0;
};

}  // namespace marrowlace::files
