#pragma once
// Downloading an offered update and checking its minisign signature. The
// package streams into a file of its own in a new private update folder
// (see installation.h), never more than a fixed maximum: an announced
// length above it refuses the download before the body, and the body is cut
// the moment it passes it. The signature is checked over the finished file;
// only a verified package is handed back, and its file and folder go when
// the last holder lets go of it, as on every failure.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "updater/update_check.h"

namespace marrowlace::updater {

// The largest package the updater downloads (512 MiB).
inline constexpr std::uint64_t kMaxPackageBytes = 536'870'912;

// A `DownloadEvent`: {"event": "Started", "data": {"contentLength"}},
// {"event": "Progress", "data": {"chunkLength"}} or {"event": "Finished"}.
using DownloadEvents = std::function<void(const nlohmann::ordered_json&)>;

struct DownloadOptions {
  std::optional<HeaderList> headers;  // replaces the check's headers entirely
  std::optional<std::uint64_t> timeout_ms;
  std::uint64_t max_bytes = kMaxPackageBytes;
  std::optional<std::filesystem::path> folder_root;  // user_update_root() when none
};

// A verified package: its file mapped read-only. The file and its folder
// are removed when this goes.
class PackageFile {
 public:
  PackageFile(std::filesystem::path folder, const std::uint8_t* data, std::size_t size)
      : folder_(std::move(folder)), data_(data), size_(size) {}
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile();
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  const std::uint8_t* data_;
  std::size_t size_;
};

// Checks the options' headers: HeaderName or HeaderValue on a bad one.
UpdaterResult<Done> check_download_headers(const HeaderList& headers);

// Removes from `root` the download folders of programs that are no longer
// running (killed during a download: a finished or failed one removes its
// own). Links and other users' entries are left alone. Answers how many.
std::size_t remove_abandoned_downloads(const std::filesystem::path& root);

UpdaterResult<std::shared_ptr<const PackageFile>> download_update(const Update& update, const DownloadOptions& options,
                                                                  const DownloadEvents& on_event);

}  // namespace marrowlace::updater
