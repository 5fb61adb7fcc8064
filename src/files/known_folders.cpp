/*
 * Asks GLib for the desktop's user folders and builds the program's own paths from them. A place
 * that cannot be worked out stays unset, so callers must test it before use. xdg_file_places takes
 * its config entry from xdg_config_folder, so both give the same folder.
 */
#include "files/known_folders.h"

#include <glib.h>

namespace marrowlace::files {

FilePlaces xdg_file_places(std::string_view identifier, std::optional<std::string> product_name) {
  FilePlaces places;
  // An empty identifier leaves the place unset, as there would be no folder of the program's own
  // below the shared data home.
  if (const char* data = g_get_user_data_dir(); data && *data && !identifier.empty()) {
    places.local_data = std::filesystem::path(data) / identifier;
  }
  // Without a configured Documents folder the XDG default applies.
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); documents && *documents) {
    places.documents = std::filesystem::path(documents);
  } else if (const char* home = g_get_home_dir(); home && *home) {
    places.documents = std::filesystem::path(home) / "Documents";
  }
  places.product_name = std::move(product_name);
  places.config = xdg_config_folder(identifier);
  return places;
}

std::optional<std::filesystem::path> xdg_config_folder(std::string_view identifier) {
  const char* config = g_get_user_config_dir();
  if (!config || !*config || identifier.empty()) return std::nullopt;
  return std::filesystem::path(config) / identifier;
}

}  // namespace marrowlace::files
