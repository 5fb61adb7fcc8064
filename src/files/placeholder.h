#pragma once
// An empty file that holds a name while the real content is moved in.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/result.h"

namespace marrowlace::files {

class Placeholder {
 public:
  // Create-new, owner-only; never follows a link at the path. Fails with the
  // operating system's already-exists error when anything has that name.
  static Result<Placeholder, std::error_code> create(const std::filesystem::path& path);
  // The same for `name` inside the open folder `folder`.
  static Result<Placeholder, std::error_code> create_at(int folder, const std::string& name);

  // Deletes the file only while it is still this placeholder: another writer
  // may have put a real file under the name meanwhile. Errors are ignored.
  void remove_if_unchanged(const std::filesystem::path& path) const;
  void remove_if_unchanged_at(int folder, const std::string& name) const;

 private:
  Placeholder(dev_t device, ino_t inode) : device_(device), inode_(inode) {}
  dev_t device_;
  ino_t inode_;
};

}  // namespace marrowlace::files
