// The folders fontconfig names and the walk that finds font files in them.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <set>

#include "fonts/system_font_scan.h"

namespace marrowlace::fonts {

namespace fs = std::filesystem;

std::vector<fs::path> font_folders() {
  // A fresh configuration each time, without building fontconfig's cache:
  // only its folder list is wanted, and the environment may have changed.
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return {};
  std::vector<fs::path> folders;
  if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
    while (const FcChar8* dir = FcStrListNext(dirs)) folders.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(dirs);
  }
  FcConfigDestroy(config);
  return folders;
}

namespace {

bool has_font_extension(const fs::path& file) {
  static constexpr std::array<std::string_view, 8> kExtensions = {".ttf", ".ttc", ".otf", ".otc",
                                                                  ".TTF", ".TTC", ".OTF", ".OTC"};
  const auto extension = file.extension().native();
  return std::ranges::find(kExtensions, extension) != kExtensions.end();
}

}  // namespace

std::vector<fs::path> font_files(const std::vector<fs::path>& folders) {
  std::set<fs::path> seen_folders;  // real (canonical) folders already walked
  std::set<fs::path> files;
  std::vector<fs::path> pending(folders.rbegin(), folders.rend());
  while (!pending.empty()) {
    const auto folder = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    const auto real = fs::canonical(folder, error);
    if (error || !seen_folders.insert(real).second) continue;
    fs::directory_iterator it(folder, error);
    std::vector<fs::path> inside;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
      const auto& entry = it->path();
      std::error_code status_error;
      const auto status = fs::status(entry, status_error);  // follows links
      if (status_error) continue;
      if (fs::is_directory(status)) {
        inside.push_back(entry);
      } else if (fs::is_regular_file(status) && has_font_extension(entry)) {
        files.insert(entry);
      }
    }
    std::ranges::sort(inside);
    pending.insert(pending.end(), inside.rbegin(), inside.rend());
  }
  return {files.begin(), files.end()};
}

}  // namespace marrowlace::fonts
