#include "files/checked_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace marrowlace::files {

bool has_too_long_name(const std::filesystem::path& path) {
  return std::any_of(path.begin(), path.end(),
                     [](const std::filesystem::path& name) { return name.native().size() > kMaxNameBytes; });
}

namespace {

constexpr std::string_view kDeleted = " (deleted)";

// What the kernel says a descriptor leads to: a path, "<path> (deleted)" once
// it is removed, or a name without a leading slash for things outside our
// view (nothing then).
std::optional<std::string> link_text(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string target(4096, '\0');
  const ssize_t size = ::readlink(link.c_str(), target.data(), target.size());
  if (size <= 0 || static_cast<std::size_t>(size) == target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(size));
  if (target.front() != '/') return std::nullopt;
  return target;
}

}  // namespace

std::optional<std::filesystem::path> real_path_of(int fd) {
  auto target = link_text(fd);
  // A removed folder is no place to judge, nor to write into.
  if (!target || target->ends_with(kDeleted)) return std::nullopt;
  return std::filesystem::path(*target);
}

std::optional<std::filesystem::path> opened_file_path(int fd) {
  auto target = link_text(fd);
  if (!target) return std::nullopt;
  // Another program's save renames a new file over the one we opened, and a
  // removed file is named with a suffix: it is judged by the place it was
  // opened at. Only a file with no names left is such a one; a file really
  // named "… (deleted)" keeps its name.
  struct stat info {};
  if (target->ends_with(kDeleted) && ::fstat(fd, &info) == 0 && info.st_nlink == 0)
    target->resize(target->size() - kDeleted.size());
  return std::filesystem::path(*target);
}

std::optional<std::filesystem::path> resolved_path(const std::filesystem::path& path) {
  const auto real = [](const std::filesystem::path& given) -> std::optional<std::filesystem::path> {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(given.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::filesystem::path(resolved.get());
  };
  if (auto whole = real(path)) return whole;
  // A name not there yet (or a link leading nowhere) stays as written
  // after its resolved folder.
  const auto name = path.filename();
  if (errno == ENOENT && !name.empty() && name != "." && name != "..") {
    if (auto folder = real(path.parent_path())) return *folder / name;
  }
  std::error_code error;
  auto resolved = std::filesystem::weakly_canonical(path, error);
  if (error) return std::nullopt;
  return resolved;
}

Result<CheckedFolder, std::error_code> open_checked_folder(const std::filesystem::path& path, const PathRule& allowed) {
  using Refusal = Error<std::error_code>;
  if (has_too_long_name(path)) return Refusal{std::make_error_code(std::errc::filename_too_long), {}};
  const auto name = path.filename();
  if (!path.is_absolute() || name.empty() || name == "." || name == "..") {
    return Refusal{{}, "not an absolute path to a file"};
  }
  UniqueFd fd(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return Refusal{{errno, std::system_category()}, {}};
  const auto real = real_path_of(fd.get());
  if (!real || !allowed(*real / name)) return Refusal{{}, "path is not in the allowed scope"};
  return CheckedFolder{std::move(fd), *real, name.native()};
}

Result<UniqueFd, std::error_code> open_checked(const std::filesystem::path& path, int flags, const PathRule& allowed) {
  using Refusal = Error<std::error_code>;
  if (has_too_long_name(path)) return Refusal{std::make_error_code(std::errc::filename_too_long), {}};
  if (!path.is_absolute()) return Refusal{{}, "not an absolute path"};
  UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (!fd.valid()) return Refusal{{errno, std::system_category()}, {}};
  const auto real = opened_file_path(fd.get());
  if (!real || !allowed(*real)) return Refusal{{}, "path is not in the allowed scope"};
  return fd;
}

}  // namespace marrowlace::files
