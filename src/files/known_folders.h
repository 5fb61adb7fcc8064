#pragma once
// Where the program keeps its records and where the user's Documents are,
// on a desktop that follows the XDG base and user-folder conventions.

#include <optional>
#include <string>
#include <string_view>

#include "files/files_context.h"

namespace marrowlace::files {

// local_data: the XDG data home joined with the application identifier;
// documents: the XDG Documents folder, else "Documents" in the home folder;
// config: xdg_config_folder.
FilePlaces xdg_file_places(std::string_view identifier, std::optional<std::string> product_name);

// The application's configuration folder: the XDG config home joined with
// the application identifier.
std::optional<std::filesystem::path> xdg_config_folder(std::string_view identifier);

}  // namespace marrowlace::files
