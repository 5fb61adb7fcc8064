/*
 * Claims a file name by creating an empty file under it, and later deletes that file only if the
 * name still leads to the same one. The path versions forward to the _at versions with AT_FDCWD,
 * so a relative path starts from the working directory. Identity is the device and inode pair read
 * at creation; no descriptor stays open in between.
 */
#include "files/placeholder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marrowlace::files {

Result<Placeholder, std::error_code> Placeholder::create(const std::filesystem::path& path) {
  return create_at(AT_FDCWD, path.native());
}

Result<Placeholder, std::error_code> Placeholder::create_at(int folder, const std::string& name) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Error<std::error_code>{{errno, std::system_category()}, {}};
  struct stat info {};
  const int status = ::fstat(fd, &info);
  // Read before close, which may overwrite errno.
  const std::error_code error(errno, std::system_category());
  ::close(fd);
  if (status != 0) {
    ::unlinkat(folder, name.c_str(), 0);
    return Error<std::error_code>{error, {}};
  }
  return Placeholder(info.st_dev, info.st_ino);
}

void Placeholder::remove_if_unchanged(const std::filesystem::path& path) const {
  remove_if_unchanged_at(AT_FDCWD, path.native());
}

void Placeholder::remove_if_unchanged_at(int folder, const std::string& name) const {
  struct stat now {};
  if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == device_ &&
      now.st_ino == inode_) {
    ::unlinkat(folder, name.c_str(), 0);
  }
}

}  // namespace marrowlace::files
