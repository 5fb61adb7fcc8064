#include "files/stale_sweep.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "files/atomic_writer.h"
#include "files/charts_folder.h"
#include "files/file_names.h"

namespace marrowlace::files {

namespace {

std::chrono::system_clock::time_point last_write(const struct stat& info) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

}  // namespace

std::size_t remove_stale_empty_files(const std::filesystem::path& folder, std::string_view extension,
                                     std::chrono::system_clock::time_point now, std::chrono::seconds min_age) {
  if (extension.empty()) return 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  std::size_t removed = 0;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const auto path = entries->path();
    if (!has_extension(path, extension)) continue;
    // Decided and deleted under the path's write lock, so a save that is
    // renaming a full chart over the empty one cannot be deleted instead.
    with_write_lock(path, [&] {
      struct stat info {};
      if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) return;
      const auto written = last_write(info);
      if (written > now || now - written < min_age) return;
      if (::unlink(path.c_str()) == 0) ++removed;
    });
  }
  return removed;
}

bool start_stale_file_sweep(const FilesContext& context) {
  auto folder = charts_folder(context.places);
  if (!folder) return true;
  try {
    std::thread([folder = std::move(*folder)] {
      remove_stale_empty_files(folder, kChartExtension, std::chrono::system_clock::now(), kStaleEmptyFileAge);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace marrowlace::files
