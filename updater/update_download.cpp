/*
 * Downloads a package into a folder of its own, checks its signature and hands it out as a
 * read-only mapping whose owner removes the folder. `Scratch` owns folder and descriptor while the
 * download runs, and `PackageFile` takes the folder over once the file is mapped, so a failed step
 * on either side still cleans up. A killed program cannot do that, so the folder name carries its
 * process id and `remove_abandoned_downloads` clears such folders later.
 */
#include "updater/update_download.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "updater/installation.h"
#include "updater/minisign.h"

namespace marrowlace::updater {

namespace fs = std::filesystem;

namespace {

// `download_update` writes this prefix and `download_writer` looks for it; the two must agree or
// old folders are never found.
constexpr std::string_view kDownloadPrefix = "download.";

// The process id a download folder's name carries; none for other names.
std::optional<pid_t> download_writer(std::string_view name) {
  if (!name.starts_with(kDownloadPrefix)) return std::nullopt;
  name.remove_prefix(kDownloadPrefix.size());
  const auto dash = name.find('-');
  // At least one and at most nine digits may stand before the dash, so the largest id is 999999999
  // and the sum below cannot overflow. "download.4321-x" gives 4321.
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return std::nullopt;
  pid_t pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Signal 0 sends nothing and only asks whether the process exists. An error such as EPERM still
// means that it does; only ESRCH means that it is gone.
bool is_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

UpdaterFailure too_big(std::uint64_t cap) {
  return updater_error(UpdaterError::DownloadFailed,
                       "`Download refused: the package is larger than " + std::to_string(cap) + " bytes`");
}

// The update folder and the open package file, removed together unless kept.
struct Scratch {
  fs::path folder;
  int fd = -1;
  bool kept = false;
  ~Scratch() {
    // Closed even when the folder is kept, because a mapping stays valid without its descriptor.
    if (fd >= 0) ::close(fd);
    if (kept) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted call wrote nothing and is repeated. A short write just advances `done`, and
    // the loop sends the rest.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

PackageFile::~PackageFile() {
  // An empty package has no mapping to release.
  if (size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

UpdaterResult<Done> check_download_headers(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    if (!valid_header_name(name)) return updater_error(UpdaterError::HeaderName, kInvalidHeaderName);
    if (!valid_header_value(value)) return updater_error(UpdaterError::HeaderValue, kInvalidHeaderValue);
  }
  return Done{};
}

UpdaterResult<std::shared_ptr<const PackageFile>> download_update(const Update& update, const DownloadOptions& options,
                                                                  const DownloadEvents& on_event) {
  // Headers given in the options replace the update's list as a whole; the two are not merged.
  HeaderList headers = options.headers.value_or(update.headers);
  if (!has_header(headers, "accept")) headers.emplace_back("Accept", "application/octet-stream");
  // The folder's name carries this program's id, so that a later start can
  // remove the download of a program that was killed during it.
  auto folder = make_update_folder(options.folder_root.value_or(user_update_root()),
                                   std::string(kDownloadPrefix) + std::to_string(::getpid()), update.version);
  if (!folder) return folder.error();
  Scratch scratch{folder.value()};
  const fs::path file = scratch.folder / "package";
  // O_EXCL makes the open fail if the name already exists. The descriptor needs read access as
  // well, because the file is mapped through it later.
  scratch.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (scratch.fd < 0) return io_at_path(std::strerror(errno), file);

  // Set whenever the sink below refuses a chunk. It is looked at before `answer`, so the caller
  // gets the actual reason and not the client's view of a broken-off transfer.
  std::optional<UpdaterFailure> stopped;
  std::uint64_t written = 0;
  bool started = false;
  auto answer = updater_get(
      {.url = update.download_url,
       .headers = std::move(headers),
       .timeout_ms = options.timeout_ms,
       .proxy = update.proxy},
      update.trust, [&](const HttpAnswer& head, std::span<const std::uint8_t> chunk) {
        if (!started) {
          started = true;
          const auto it = head.headers.find("content-length");
          const auto size = it == head.headers.end() ? std::nullopt : announced_length(it->second);
          // A size announced above the limit is refused before anything is written or reported.
          if (size && *size > options.max_bytes) {
            stopped = too_big(options.max_bytes);
            return false;
          }
          on_event({{"event", "Started"}, {"data", {{"contentLength", size ? nlohmann::json(*size) : nullptr}}}});
        }
        // Holds the limit when no size was announced or the body is longer than it said. `written`
        // never exceeds the limit, so the subtraction cannot wrap: with a limit of 100 and 90
        // written, 10 more bytes pass and 11 are refused.
        if (chunk.size() > options.max_bytes - written) {
          stopped = too_big(options.max_bytes);
          return false;
        }
        on_event({{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
        if (!write_all(scratch.fd, chunk)) {
          stopped = io_at_path(std::strerror(errno), file);
          return false;
        }
        written += chunk.size();
        return true;
      });
  if (stopped) return *stopped;
  if (!answer) return answer.error();
  const long status = answer.value().status;
  if (status < 200 || status > 299) {
    return updater_error(UpdaterError::DownloadFailed, "`Download request failed with status: " +
                                                           std::to_string(status) + " " + reason_phrase(status) + "`");
  }
  // Means that all bytes have arrived, not that the signature holds; the call can still fail after
  // this event.
  on_event({{"event", "Finished"}});
  const auto size = static_cast<std::size_t>(written);
  // Mapping zero bytes is an error, so an empty file is passed on as a null pointer with size 0.
  void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, scratch.fd, 0);
  if (mapped == MAP_FAILED) return io_at_path(std::strerror(errno), file);
  auto package = std::make_shared<const PackageFile>(scratch.folder, static_cast<const std::uint8_t*>(mapped), size);
  scratch.kept = true;  // the package removes the folder from now on
  // The signature is checked on the mapped file, the same bytes the caller receives. On failure
  // `package` goes out of scope, which unmaps the file and deletes the folder.
  if (auto verified = verify_minisign(package->bytes(), update.signature, update.pubkey); !verified) {
    return verified.error();
  }
  return package;
}

std::size_t remove_abandoned_downloads(const fs::path& root) {
  DIR* folder = ::opendir(root.c_str());
  if (folder == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    const auto pid = download_writer(name);
    // Skips foreign names, this program's own downloads and those of programs still running. If a
    // dead program's id is in use again, its folder stays for a later call.
    if (!pid || *pid == ::getpid() || is_running(*pid)) continue;
    struct stat info {};
    // Only this user's own folders: never a link, never another's entry.
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      continue;
    }
    std::error_code error;
    fs::remove_all(root / name, error);
    // Counts only folders that were removed completely; a failure does not stop the loop.
    if (!error) ++removed;
  }
  ::closedir(folder);
  return removed;
}

}  // namespace marrowlace::updater
