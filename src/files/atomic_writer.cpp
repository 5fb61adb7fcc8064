#include "files/atomic_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include "files/checked_folder.h"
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
Result<TempFile, std::error_code> create_temp(int folder, const std::string& target_name) {
  std::error_code error;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    const std::string name = atomic_temp_path(target_name)->native();
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return TempFile{UniqueFd(fd), name};
    error = last_error();
    if (errno != EEXIST) break;
  }
  return Error<std::error_code>{error, {}};
}

// The mode an ordinary new file gets: 0666 less the process's umask. The
// umask is read from the kernel's status of the process at each write (it
// may change while the program runs), as setting it to read it would race
// with other threads creating files.
mode_t ordinary_new_file_mode() {
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return static_cast<mode_t>(0666 & ~mask);
}

// An existing file keeps its permissions across a save; a new one (or the
// empty placeholder of a first save) gets an ordinary new file's mode.
void set_final_mode(int folder, const std::string& name, int temp_fd, bool replaces_existing) {
  struct stat info {};
  const bool keep =
      replaces_existing && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
  ::fchmod(temp_fd, keep ? (info.st_mode & 07777) : ordinary_new_file_mode());
}

IoResult write_locked(int folder, const std::string& name, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep, bool replaces_existing) {
  auto temp = create_temp(folder, name);
  if (!temp) return temp.error();

  std::error_code error = write_all(temp.value().fd.get(), bytes);
  if (!error) set_final_mode(folder, name, temp.value().fd.get(), replaces_existing);
  if (!error && ::fsync(temp.value().fd.get()) != 0) error = last_error();
  if (temp.value().fd.close() != 0 && !error) error = last_error();
  if (!error) {
    error = retry_with_backoff(
        [&] {
          return ::renameat(folder, temp.value().name.c_str(), folder, name.c_str()) == 0 ? std::error_code()
                                                                                          : last_error();
        },
        retries, sleep);
  }
  if (error) {
    ::unlinkat(folder, temp.value().name.c_str(), 0);
    return IoError{error, {}};
  }
  // The rename is durable only once the folder itself is flushed; callers
  // delete their recovery copy as soon as we answer. Folders of some file
  // systems cannot be flushed (EINVAL): nothing more can be done there.
  if (::fsync(folder) != 0 && errno != EINVAL) return IoError{last_error(), {}};
  return Done{};
}

IoResult write_at_locked(int folder, const std::filesystem::path& lock_key, const std::string& name,
                         std::span<const std::uint8_t> bytes, unsigned retries, const Sleeper& sleep,
                         bool replaces_existing) {
  const auto lock = write_lock_for(lock_key);
  std::lock_guard guard(*lock);
  return write_locked(folder, name, bytes, retries, sleep, replaces_existing);
}

}  // namespace

const Sleeper& real_sleeper() {
  static const Sleeper sleeper = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
  return sleeper;
}

std::optional<std::filesystem::path> atomic_temp_path(const std::filesystem::path& target) {
  if (!has_usable_file_name(target)) return std::nullopt;
  const std::uint64_t number = temp_counter.fetch_add(1);
  const std::string suffix = ".vq-tmp-" + std::to_string(::getpid()) + "-" + std::to_string(number);
  // Any name the file system takes must be writable, so the target's name is
  // cut (never inside a UTF-8 sequence) until the temporary name fits too.
  std::string stem = path_text(target.filename());
  const std::size_t room = kMaxNameBytes - 1 - suffix.size();
  if (stem.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0U) == 0x80U) --cut;
    stem.resize(cut);
  }
  return std::filesystem::path(target).replace_filename("." + stem + suffix);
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
  const std::filesystem::path folder_path = target.has_parent_path() ? target.parent_path() : ".";
  UniqueFd folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return IoError{last_error(), {}};
  return write_at_locked(folder.get(), target, target.filename().native(), bytes, retries, sleep, true);
}

IoResult atomic_write(const CheckedFolder& folder, std::span<const std::uint8_t> bytes, unsigned retries,
                      const Sleeper& sleep) {
  return write_at_locked(folder.fd.get(), folder.target(), folder.name, bytes, retries, sleep, true);
}

IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          const Sleeper& sleep) {
  return atomic_write_new(target, bytes, retries::exclusive_first_save, sleep);
}

IoResult atomic_write_new(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned retries,
                          const Sleeper& sleep) {
  if (!has_usable_file_name(target)) return own_io_error("path has no file name");
  const std::filesystem::path folder_path = target.has_parent_path() ? target.parent_path() : ".";
  UniqueFd fd(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return IoError{last_error(), {}};
  const auto real = real_path_of(fd.get());
  return atomic_write_new(CheckedFolder{std::move(fd), real.value_or(folder_path), target.filename().native()}, bytes,
                          retries, sleep);
}

IoResult atomic_write_new(const CheckedFolder& folder, std::span<const std::uint8_t> bytes, unsigned retries,
                          const Sleeper& sleep) {
  auto placeholder = Placeholder::create_at(folder.fd.get(), folder.name);
  if (!placeholder) return placeholder.error();
  auto written = write_at_locked(folder.fd.get(), folder.target(), folder.name, bytes, retries, sleep, false);
  if (!written) placeholder.value().remove_if_unchanged_at(folder.fd.get(), folder.name);
  return written;
}

void with_write_lock(const std::filesystem::path& target, const std::function<void()>& work) {
  const auto lock = write_lock_for(target);
  std::lock_guard guard(*lock);
  work();
}

}  // namespace marrowlace::files
