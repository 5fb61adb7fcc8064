/*
 * Writes charts and recovery snapshots to disk, resolves chart paths and renames charts. A chart
 * save or rename judges the path as sent, then opens its folder and has it judged again where it
 * really is; the write or rename works on that opened folder. Recovery snapshots take another way:
 * they are not held to the chart scope, but to a strict name check inside one fixed folder. A
 * rename enters the new path in the scope and the grants only after the file has moved.
 */
#include "files/chart_saves.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "files/atomic_writer.h"
#include "files/charts_folder.h"
#include "files/file_grants.h"
#include "files/file_names.h"
#include "files/placeholder.h"
#include "files/stale_sweep.h"

namespace marrowlace::files {

namespace {

using enum FileFailure;
using enum FileRefusal;

const char* const kNameTaken = "a file with that name already exists";
const char* const kOutOfScope = "path is not in the allowed scope";
const char* const kNotRaw = "expected a raw byte body";
const char* const kNameTooLong = "a name in the path is longer than 255 bytes";

// Call it straight after the failing system call, since a later call may overwrite errno.
std::error_code errno_code() { return {errno, std::system_category()}; }
// Compares equal to std::errc::file_exists, which is how rename_chart recognises a taken name.
std::error_code already_exists() { return {EEXIST, std::system_category()}; }

// lstat looks at the entry itself, so a link whose target is missing still counts. A path that
// does not exist answers false, which lets a first snapshot through.
bool is_link(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A change of letter case only is the one rename onto an existing name that
// is allowed, and only where the file system sees both names as one file; on
// a case-sensitive file system "owl" beside "Owl" is another file and stays.
bool is_same_file_in_other_case(int folder, const std::string& old_name, const std::string& new_name) {
  struct stat old_info {
  }, new_info{};
  // Device and inode number together identify a file. The name comparison comes first, so "Owl"
  // and "Fox" fail here even if both are hard links to one file.
  return ascii_iequals(old_name, new_name) && ::fstatat(folder, old_name.c_str(), &old_info, 0) == 0 &&
         ::fstatat(folder, new_name.c_str(), &new_info, 0) == 0 && old_info.st_dev == new_info.st_dev &&
         old_info.st_ino == new_info.st_ino;
}

// renameat silently replaces an existing target, so the caller must have settled that the new name
// may be overwritten. Both names are looked up in the same open folder, whatever happens to its
// path meanwhile.
std::error_code rename_at(int folder, const std::string& from, const std::string& to) {
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? std::error_code() : errno_code();
}

std::error_code rename_without_overwrite(int folder, const std::string& old_name, const std::string& new_name) {
  struct stat info {};
  // The lookup does not follow links, so a link with a missing target still counts as a taken
  // name.
  if (::fstatat(folder, new_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    // The placeholder holds the name against a save racing this rename.
    auto placeholder = Placeholder::create_at(folder, new_name);
    if (!placeholder) return placeholder.error().code;
    // The rename replaces the placeholder in one step, so the new name is never free in between.
    const auto error = rename_at(folder, old_name, new_name);
    // Without this, a failed rename, for example of a file that is gone, would leave the
    // placeholder behind under the new name.
    if (error) placeholder.value().remove_if_unchanged_at(folder, new_name);
    return error;
  }
  // The new name is there already. "Owl" to "owl" goes on only if both lookups reach one file; a
  // rename to the very same name passes too and changes nothing.
  if (!is_same_file_in_other_case(folder, old_name, new_name)) return already_exists();
  return rename_at(folder, old_name, new_name);
}

// The folder of a chart path, opened and judged where it really is; a
// refusal is the file commands' own.
FileResult<CheckedFolder> open_chart_folder(const FilesContext& context, const std::filesystem::path& path) {
  auto opened = open_checked_folder(
      path, [&](const std::filesystem::path& real) { return is_chart_path_allowed(context, real); });
  if (opened) return std::move(opened).value();
  // An error without a system code is taken as the scope's refusal; one with a code is an I/O
  // failure and keeps its own kind.
  if (!opened.error().code) return file_error(forbidden, kOutOfScope);
  return file_error_from(opened.error());
}

std::filesystem::path canonical_or_same(const std::filesystem::path& path) {
  const std::filesystem::path& given = path;
  if (is_plain_absolute(given) && has_chart_extension(given)) {
    std::error_code error;
    // canonical fails for a file that does not exist yet, hence the second attempt on the folder
    // alone.
    auto resolved = std::filesystem::canonical(given, error);
    if (!error) return resolved;
    if (given.has_parent_path() && given.has_filename()) {
      auto folder = std::filesystem::canonical(given.parent_path(), error);
      if (!error) return folder / given.filename();
    }
  }
  return given;
}

}  // namespace

FileResult<Done> save_file_atomic(const FilesContext& context, const RawRequest& request) {
  const auto decoded = request.decoded_header("path");
  if (!decoded) return file_error(invalid, "missing or malformed path header");
  if (!request.body) return file_error(invalid, kNotRaw);
  const std::filesystem::path path(*decoded);
  // Judged before the scope, so that an overlong name is reported as such and not as forbidden.
  if (has_too_long_name(path)) return file_error(nameTooLong, kNameTooLong);
  // The extension needs its own check because the scope may allow files of other kinds, such as a
  // granted "/out/chart.png".
  if (!has_chart_extension(path) || !is_chart_path_allowed(context, path)) return file_error(forbidden, kOutOfScope);
  auto folder = open_chart_folder(context, path);
  if (!folder) return folder.error();

  const auto written =
      request.flag("exclusive")
          ? atomic_write_new(folder.value(), *request.body, retries::exclusive_first_save, context.sleep)
          : atomic_write(folder.value(), *request.body, retries::chart_save, context.sleep);
  if (!written && written.error().code == std::errc::file_exists) return file_error(exists, kNameTaken);
  if (!written) return file_error_from(written.error());
  // Runs only after a successful save, and its result is not looked at, so the save counts as done
  // whatever the sweep finds.
  remove_dead_writers_files(folder.value().fd.get(), std::chrono::system_clock::now(), kStaleTempFileAge);
  return Done{};
}

FileResult<Done> save_recovery_atomic(const FilesContext& context, const RawRequest& request) {
  const auto name = request.header("name");
  // This check keeps the target inside the recovery folder: a name such as "a/b" is refused here.
  if (!name || !is_recovery_name(*name)) return file_error(invalid, "invalid recovery name");
  if (!request.body) return file_error(invalid, kNotRaw);
  if (!context.places.local_data) return file_error(invalid, "app data unavailable");
  const auto folder = *context.places.local_data / kRecoveryFolder;
  const auto target = folder / *name;
  // Must come before create_directories, which accepts a link to a directory as an existing
  // folder.
  if (is_link(folder) || is_link(target)) return file_error(invalid, "recovery symlink refused");

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return file_error_from(IoError{error, {}});
  auto written = atomic_write(target, *request.body, retries::recovery, context.sleep);
  if (!written) return file_error_from(written.error());
  return Done{};
}

std::string canonical_chart_path(const FilesContext& context, const std::string& path) {
  // Returning the path unresolved keeps the caller from learning where a link out of the scope
  // leads.
  if (!is_chart_path_allowed(context, path)) return path;
  return path_text(canonical_or_same(path));
}

FileResult<std::string> rename_chart(const FilesContext& context, const std::string& path,
                                     const std::string& new_name) {
  const std::filesystem::path old_path(path);
  const std::string old_extension = extension_of(old_path).value_or("");
  if (has_too_long_name(old_path) || new_name.size() > kMaxNameBytes) return file_error(nameTooLong, kNameTooLong);
  if (!is_chart_path_allowed(context, old_path) || !has_chart_extension(old_path)) {
    return file_error(forbidden, kOutOfScope);
  }
  // The old extension is handed over because the new name has to keep it, apart from letter case:
  // "Fox.MARROWLACE" passes for "Owl.marrowlace", "Fox.png" does not.
  if (!is_valid_file_name(new_name, old_extension)) return file_error(invalid, "invalid file name");

  // Built from the path as sent, not its resolved form, so the answer, the scope and the grants
  // use the caller's own spelling of the folder.
  const auto new_path = std::filesystem::path(old_path).replace_filename(new_name);
  auto folder = open_chart_folder(context, old_path);
  if (!folder) return folder.error();
  const int fd = folder.value().fd.get();
  if (const auto error = rename_without_overwrite(fd, folder.value().name, new_name)) {
    // A taken name has the kind invalid here, while save_file_atomic reports it as exists.
    if (error == std::errc::file_exists) return file_error(invalid, kNameTaken);
    return file_error_from(IoError{error, {}});
  }
  // Only a path that passed the scope in both forms is ever granted.
  if (context.scope) (void)context.scope->allow_file(new_path);
  // The file already has its new name, so trouble with the scope or the grants does not turn the
  // answer into an error.
  add_file_grants(context, {new_path});
  return path_text(new_path);
}

}  // namespace marrowlace::files
