/*
 * Keeps the store folder within its size limits and lets a downloaded copy into the cache only
 * after its length and digest match the ticket. promote checks a pending copy and renames it to
 * the cache name; cached later finds that name and checks the bytes again, both through
 * read_verified. The methods share one directory descriptor, held from open until the destructor,
 * so names are looked up in the folder that was opened even if its path changes. make_room also
 * clears pending copies, so it has to run before a new one is written, not between writing and
 * promoting.
 */
#include "service/store_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace marrowlace::service {

namespace {

std::string_view code_name(StoreCode code) {
  switch (code) {
    case StoreCode::busy:
      return "busy";
    case StoreCode::cancelled:
      return "cancelled";
    case StoreCode::integrity:
      return "integrity";
    case StoreCode::storage:
      return "storage";
    case StoreCode::network:
      return "network";
    case StoreCode::sign_in:
      return "sign_in";
    case StoreCode::rate_limited:
      return "rate_limited";
    case StoreCode::paused:
      return "paused";
    case StoreCode::unavailable:
      return "unavailable";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "unavailable";
}

// A descriptor that closes itself.
struct Fd {
  int fd = -1;
  explicit Fd(int value) : fd(value) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

struct Entry {
  std::string name;
  std::uint64_t size = 0;
  std::optional<struct timespec> written;
};

// Orders by write time, and an entry without a time counts as the oldest. Two without a time
// compare as equal, which the sort needs for a consistent order.
bool older(const Entry& a, const Entry& b) {
  if (!a.written || !b.written) return !a.written && b.written;
  if (a.written->tv_sec != b.written->tv_sec) return a.written->tv_sec < b.written->tv_sec;
  return a.written->tv_nsec < b.written->tv_nsec;
}

// The comparison uses max - b, which cannot wrap. A sum that would overflow stays at the maximum,
// and so over the budget, instead of wrapping to a small number that seems to fit.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::string store_rejection(StoreCode code) { return "store_download:" + std::string(code_name(code)); }

StoreResult<StoreFolder> StoreFolder::open(const std::optional<std::filesystem::path>& local_data, bool create) {
  if (!local_data || local_data->empty()) return store_failure(StoreCode::storage);
  const auto path = *local_data / kStoreFolderName;
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return store_failure(StoreCode::storage);
  }
  // O_NOFOLLOW covers only the last part of the path: a link in the store folder's own place fails
  // here, while links among its parents are followed.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return store_failure(StoreCode::storage);
  return StoreFolder(fd);
}

StoreFolder::~StoreFolder() {
  // A folder that was moved from holds -1, so only the last owner closes the descriptor.
  if (fd_ >= 0) ::close(fd_);
}

bool StoreFolder::has_file(const std::string& name) const {
  struct stat info {};
  return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

bool StoreFolder::remove_file(const std::string& name) const {
  struct stat info {};
  // A name that is already free counts as success, here and when the file vanishes before the
  // unlink below.
  if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) return false;
  return ::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT;
}

StoreResult<Done> StoreFolder::make_room(std::uint64_t incoming) const {
  // A listing of its own: the descriptor is shared by the other calls.
  const int list_fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (list_fd < 0) return store_failure(StoreCode::storage);
  // On success the stream owns list_fd and closedir closes it; only the failure branch closes it
  // by hand.
  DIR* dir = ::fdopendir(list_fd);
  if (dir == nullptr) {
    ::close(list_fd);
    return store_failure(StoreCode::storage);
  }
  std::vector<Entry> files;
  bool listed = true;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared on each turn because the calls below may have set it.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      listed = errno == 0;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.size() >= 8 && name.ends_with(kPendingSuffix)) {
      // Left by an earlier run, whatever its name; only a regular file
      // goes (a link or a folder so named stays).
      remove_file(entry->d_name);
      continue;
    }
    struct stat info {};
    if (::fstatat(fd_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // gone meanwhile
      // An incomplete listing would make the sum too low, so the call fails before it deletes any
      // cached copy.
      listed = false;
      break;
    }
    if (!S_ISREG(info.st_mode)) continue;
    files.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size), info.st_mtim});
  }
  ::closedir(dir);
  if (!listed) return store_failure(StoreCode::storage);

  std::ranges::stable_sort(files, older);
  std::uint64_t sum = 0;
  for (const auto& file : files) sum = saturating_add(sum, file.size);
  std::size_t count = files.size();
  for (const auto& file : files) {
    // Room is kept for one more file: with 4,096 present the count test fails, one goes, and 4,095
    // passes.
    if (saturating_add(sum, incoming) <= kStoreBudget && count < kMostStoreFiles) break;
    if (::unlinkat(fd_, file.name.c_str(), 0) != 0 && errno != ENOENT) return store_failure(StoreCode::storage);
    // Once the sum has been capped at the maximum it is less than the true total, so the
    // subtraction is held at zero.
    sum -= std::min(sum, file.size);
    --count;
  }
  // True only when `incoming` alone exceeds the budget; by then the loop has deleted every listed
  // file and the sum is 0.
  if (saturating_add(sum, incoming) > kStoreBudget) return store_failure(StoreCode::storage);
  return Done{};
}

StoreResult<StoreBytes> StoreFolder::read_verified(const std::string& name, const StoreTicket& ticket) const {
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a named pipe; the type
  // check below then refuses it. That check uses the open descriptor, so it concerns the same file
  // the bytes come from.
  const Fd file(::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.fd < 0) return store_failure(StoreCode::storage);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return store_failure(StoreCode::storage);
  // Both limits are tested before the buffer is allocated, so a ticket cannot ask for more than
  // 128 MiB and one byte of memory.
  if (static_cast<std::uint64_t>(info.st_size) != ticket.byte_count || ticket.byte_count > kLargestStoreFile) {
    return store_failure(StoreCode::integrity);
  }
  // One byte more than expected, so a file that grew meanwhile shows.
  StoreBytes bytes(ticket.byte_count + 1);
  std::size_t got = 0;
  // One read may return less than asked, so this goes on until the end of the file or a full
  // buffer. For a ticket of 1,000 bytes the buffer holds 1,001; a file that has grown to 1,200
  // fills it, and 1,001 fails the comparison below.
  while (got < bytes.size()) {
    const auto n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return store_failure(StoreCode::storage);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != ticket.byte_count) return store_failure(StoreCode::integrity);
  bytes.resize(got);
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (sha256_hex(view) != ticket.sha256) return store_failure(StoreCode::integrity);
  return bytes;
}

StoreResult<std::optional<StoreBytes>> StoreFolder::cached(const StoreTicket& ticket) const {
  const auto name = cache_name(ticket);
  if (!has_file(name)) return std::optional<StoreBytes>();
  auto bytes = read_verified(name, ticket);
  // A damaged copy is an error, unlike a missing one, and stays on disk; promote can replace it
  // later.
  if (!bytes) return bytes.error();
  return std::optional<StoreBytes>(std::move(bytes).value());
}

StoreResult<Done> StoreFolder::promote(const StoreTicket& ticket) const {
  const auto pending = pending_name(ticket);
  const auto cached = cache_name(ticket);
  if (!has_file(pending)) return store_failure(StoreCode::storage);
  const auto verified = read_verified(pending, ticket);
  // Every failure from here on also deletes the pending copy, so it has to be written anew before
  // another attempt.
  const auto fail = [&](StoreCode code) -> StoreResult<Done> {
    remove_file(pending);
    return store_failure(code);
  };
  if (!verified) return fail(verified.error().code);
  // Comes after the check, so a bad pending copy never costs the existing cached one. A link or
  // folder of the cached name stops the promotion here; the rename alone would replace a link.
  if (!remove_file(cached)) return fail(StoreCode::storage);
  if (::renameat(fd_, pending.c_str(), fd_, cached.c_str()) != 0) return fail(StoreCode::storage);
  return Done{};
}

void StoreFolder::discard(const StoreTicket& ticket) const { remove_file(pending_name(ticket)); }

}  // namespace marrowlace::service
