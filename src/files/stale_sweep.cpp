/*
 * Deletes leftovers of interrupted saves: empty chart files, and temporary files whose writer is
 * gone. start_stale_file_sweep runs all passes on one detached thread with a single "now", so each
 * file is measured against the same moment. Temporary files are recognised by temp_file_writer,
 * which reads the writer's process id from the name; a file goes only if that process has ended
 * and the file is old enough. The folder passes work through open descriptors, so a folder renamed
 * meanwhile does not lead them elsewhere.
 */
#include "files/stale_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "files/atomic_writer.h"
#include "files/chart_saves.h"
#include "files/charts_folder.h"
#include "files/file_names.h"
#include "files/unique_fd.h"

namespace marrowlace::files {

namespace {

std::chrono::system_clock::time_point last_write(const struct stat& info) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// A time stamp in the future counts as too new, so a clock that was set back deletes nothing
// early. With a minimum of 60 seconds, a file written exactly 60 seconds ago qualifies and one
// written 59 seconds ago does not.
bool is_old_enough(const struct stat& info, std::chrono::system_clock::time_point now, std::chrono::seconds min_age) {
  const auto written = last_write(info);
  return written <= now && now - written >= min_age;
}

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Another user's process answers EPERM: it runs, so its files stay.
bool is_running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// Cleans the folder itself first and then enters its subfolders with one level less. At depth 0
// the folder is still cleaned but not descended from.
std::size_t sweep_tree(int folder, int depth, std::chrono::system_clock::time_point now, std::chrono::seconds min_age) {
  std::size_t removed = remove_dead_writers_files(folder, now, min_age);
  if (depth == 0) return removed;
  // fdopendir takes over the descriptor and closedir closes it, so a duplicate is handed over and
  // the caller's stays open.
  const int own = ::dup(folder);
  DIR* entries = own < 0 ? nullptr : ::fdopendir(own);
  if (!entries) {
    if (own >= 0) ::close(own);
    return removed;
  }
  ::rewinddir(entries);  // a duplicate shares the position the pass above left at the end
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    // Without this, "." would sweep the same folder again and ".." would climb out of the tree.
    if (name == "." || name == "..") continue;
    // O_NOFOLLOW: a link to a folder elsewhere is never entered.
    const UniqueFd below(::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (below.valid()) removed += sweep_tree(below.get(), depth - 1, now, min_age);
  }
  ::closedir(entries);
  return removed;
}

}  // namespace

// For ".Owl.vq-tmp-412-7" the marker is found at 4, the suffix is "412-7" and the answer is 412.
// The last marker counts, since the saved file's own name may contain one too. At least one
// character must stand between the leading dot and the marker.
std::optional<long> temp_file_writer(std::string_view name) {
  constexpr std::string_view marker = ".vq-tmp-";
  const std::size_t at = name.rfind(marker);
  if (name.size() < 2 || name.front() != '.' || at == std::string_view::npos || at < 2) return std::nullopt;
  const std::string_view suffix = name.substr(at + marker.size());
  const std::size_t dash = suffix.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view pid = suffix.substr(0, dash);
  // Nine digits at most keep the id within a 32-bit pid_t and stop std::stol from throwing on
  // overflow.
  if (!all_digits(pid) || !all_digits(suffix.substr(dash + 1)) || pid.size() > 9) return std::nullopt;
  const long value = std::stol(std::string(pid));
  // Zero must not get through: kill would take it as the caller's own process group and not as one
  // process.
  if (value <= 0) return std::nullopt;
  return value;
}

std::size_t remove_dead_writers_files(int folder, std::chrono::system_clock::time_point now,
                                      std::chrono::seconds min_age) {
  const int own = ::dup(folder);
  if (own < 0) return 0;
  DIR* entries = ::fdopendir(own);
  if (!entries) {
    ::close(own);
    return 0;
  }
  ::rewinddir(entries);  // the open folder may have been listed already
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    const auto writer = temp_file_writer(entry->d_name);
    // The name and process tests come first, so other files are not even examined with fstatat.
    if (!writer || is_running(*writer)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    if (!is_old_enough(info, now, min_age)) continue;
    if (::unlinkat(folder, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(entries);
  return removed;
}

std::size_t remove_stale_empty_files(const std::filesystem::path& folder, std::string_view extension,
                                     std::chrono::system_clock::time_point now, std::chrono::seconds min_age) {
  if (extension.empty()) return 0;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  std::size_t removed = 0;
  // The error-code form is used because an exception leaving the detached thread would end the
  // whole program.
  for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    if (error) break;
    const auto path = entries->path();
    if (!has_extension(path, extension)) continue;
    // Decided and deleted under the path's write lock, so a save that is
    // renaming a full chart over the empty one cannot be deleted instead.
    with_write_lock(path, [&] {
      struct stat info {};
      // Size and type are read inside the lock, so they still hold for other writers that use the
      // same lock when the file is unlinked.
      if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0) return;
      if (!is_old_enough(info, now, min_age)) return;
      if (::unlink(path.c_str()) == 0) ++removed;
    });
  }
  return removed;
}

std::size_t remove_dead_writers_files_below(const std::filesystem::path& root,
                                            std::chrono::system_clock::time_point now, std::chrono::seconds min_age) {
  const UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return fd.valid() ? sweep_tree(fd.get(), kSweepDepth, now, min_age) : 0;
}

// Without a charts folder this answers true and starts no thread, so the configuration and
// local-data trees are not swept either.
bool start_stale_file_sweep(const FilesContext& context) {
  auto folder = charts_folder(context.places);
  if (!folder) return true;
  std::vector<std::filesystem::path> trees;
  for (const auto& place : {context.places.config, context.places.local_data}) {
    if (place) trees.push_back(*place);
  }
  try {
    // The paths are moved into the thread, which may outlive the context they came from.
    std::thread([folder = std::move(*folder), trees = std::move(trees)] {
      const auto now = std::chrono::system_clock::now();
      remove_stale_empty_files(folder, kChartExtension, now, kStaleEmptyFileAge);
      // The charts folder is the user's: only its own level is the program's.
      const UniqueFd charts(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (charts.valid()) remove_dead_writers_files(charts.get(), now, kStaleTempFileAge);
      for (const auto& tree : trees) remove_dead_writers_files_below(tree, now, kStaleTempFileAge);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace marrowlace::files
