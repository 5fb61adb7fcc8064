#include "files/placeholder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace marrowlace::files {

Result<Placeholder, std::error_code> Placeholder::create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Error<std::error_code>{{errno, std::system_category()}, {}};
  struct stat info {};
  const int status = ::fstat(fd, &info);
  const std::error_code error(errno, std::system_category());
  ::close(fd);
  if (status != 0) {
    ::unlink(path.c_str());
    return Error<std::error_code>{error, {}};
  }
  return Placeholder(info.st_dev, info.st_ino);
}

void Placeholder::remove_if_unchanged(const std::filesystem::path& path) const {
  struct stat now {};
  if (::lstat(path.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_) ::unlink(path.c_str());
}

}  // namespace marrowlace::files
