#include "files/atomic_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "files/file_names.h"
#include "files/placeholder.h"
#include "files/unique_fd.h"
#include "files/write_locks.h"

namespace marrowlace::files {

namespace {

std::atomic<std::uint64_t> temp_counter{0};

// A leftover temporary file of a crashed run may carry the very name we
// would take (the process id is reused after a restart); we then move on to
// the next number instead of writing through whatever is there.
constexpr int kTempNameAttempts = 16;

bool has_usable_file_name(const std::filesystem::path& target) {
  const auto name = target.filename();
  return !name.empty() && name != "." && name != "..";
}

std::error_code last_error() { return {errno, std::system_category()}; }

std::error_code write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    done += static_cast<std::size_t>(wrote);
  }
  return {};
}

struct TempFile {
  UniqueFd fd;
  std::string name;
};

// Creates the temporary file inside the folder: create-new (never reuses or
// follows what is there), owner-only until it takes the target's place.
Result<TempFile, std::error_code> create_temp(int folder, const std::filesystem::path& target) {
  std::error_code error;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::string name = atomic_temp_path(target)->filename().native();
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return TempFile{UniqueFd(fd), name};
    error = last_error();
    if (errno != EEXIST) break;
  }
  return Error<std::error_code>{error, {}};
}

// An existing file keeps its permissions across a save.
void keep_target_mode(int folder, const std::string& name, int temp_fd) {
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
    ::fchmod(temp_fd, info.st_mode & 0777);
  }
}

IoResult write_locked(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep) {
  const std::filesystem::path folder_path = target.has_parent_path() ? target.parent_path() : ".";
  UniqueFd folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return IoError{last_error(), {}};

  auto temp = create_temp(folder.get(), target);
  if (!temp) return temp.error();
  const std::string name = target.filename().native();
  keep_target_mode(folder.get(), name, temp.value().fd.get());

  std::error_code error = write_all(temp.value().fd.get(), bytes);
  if (!error && ::fsync(temp.value().fd.get()) != 0) error = last_error();
  if (temp.value().fd.close() != 0 && !error) error = last_error();
  if (!error) {
    error = retry_with_backoff(
        [&] {
          return ::renameat(folder.get(), temp.value().name.c_str(), folder.get(), name.c_str()) == 0
                     ? std::error_code()
                     : last_error();
        },
        retries, sleep);
  }
  if (error) {
    ::unlinkat(folder.get(), temp.value().name.c_str(), 0);
    return IoError{error, {}};
  }
  // The rename is durable only once the folder itself is flushed; callers
  // delete their recovery copy as soon as we answer. Folders of some file
  // systems cannot be flushed (EINVAL): nothing more can be done there.
  if (::fsync(folder.get()) != 0 && errno != EINVAL) return IoError{last_error(), {}};
  return Done{};
}

}  // namespace

const Sleeper& real_sleeper() {
  static const Sleeper sleeper = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
  return sleeper;
}

std::optional<std::filesystem::path> atomic_temp_path(const std::filesystem::path& target) {
  if (!has_usable_file_name(target)) return std::nullopt;
  const std::uint64_t number = temp_counter.fetch_add(1);
  const std::string name =
      "." + path_text(target.filename()) + ".vq-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(number);
  return std::filesystem::path(target).replace_filename(name);
}

std::error_code retry_with_backoff(const std::function<std::error_code()>& attempt, unsigned retries,
                                   const Sleeper& sleep) {
  for (unsigned i = 0;; ++i) {
    const std::error_code error = attempt();
    if (!error || i == retries || error == std::errc::no_such_file_or_directory) return error;
    sleep(kRetryStep * (i + 1));
  }
}

IoResult atomic_write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep) {
  if (!has_usable_file_name(target)) return own_io_error("path has no file name");
  const auto lock = write_lock_for(target);
  std::lock_guard guard(*lock);
  return write_locked(target, bytes, retries, sleep);
}

IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          const Sleeper& sleep) {
  return atomic_write_new(target, bytes, retries::exclusive_first_save, sleep);
}

IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                          const Sleeper& sleep) {
  auto placeholder = Placeholder::create(target);
  if (!placeholder) return placeholder.error();
  auto written = atomic_write(target, bytes, retries, sleep);
  if (!written) placeholder.value().remove_if_unchanged(target);
  return written;
}

void with_write_lock(const std::filesystem::path& target, const std::function<void()>& work) {
  const auto lock = write_lock_for(target);
  std::lock_guard guard(*lock);
  work();
}

}  // namespace marrowlace::files
