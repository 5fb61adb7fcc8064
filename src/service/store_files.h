#pragma once
// The store folder: cached copies of store files named by their cache name,
// and pending copies (the cache name with ".partial") that wait for the
// interface's content check. Everything here works through the folder's own
// descriptor and never follows a symbolic link: only regular files are
// read, counted or deleted.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "service/store_ticket.h"

namespace marrowlace::service {

// Why a store command failed; the interface reads the texts, so they never
// change.
enum class StoreCode : std::uint8_t {
  busy,
  cancelled,
  integrity,
  storage,
  network,
  sign_in,
  rate_limited,
  paused,
  unavailable
};

// "store_download:" followed by the code's name.
std::string store_rejection(StoreCode code);

inline constexpr std::uint64_t kLargestStoreFile = 134'217'728;
inline constexpr std::uint64_t kStoreBudget = 536'870'912;
inline constexpr std::size_t kMostStoreFiles = 4'096;
inline constexpr std::string_view kStoreFolderName = "store-assets-v2";
inline constexpr std::string_view kPendingSuffix = ".partial";

// A failure with its code; the commands send no text beside it.
inline Error<StoreCode> store_failure(StoreCode code) { return {code, {}}; }

using StoreBytes = std::vector<std::uint8_t>;
template <typename T>
using StoreResult = Result<T, StoreCode>;

// An open store folder; closes itself.
class StoreFolder {
 public:
  // Opens `store-assets-v2` inside `local_data`, creating it with its
  // missing parents when `create`. A folder that is a symbolic link is
  // refused.
  static StoreResult<StoreFolder> open(const std::optional<std::filesystem::path>& local_data, bool create);

  StoreFolder(StoreFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  StoreFolder& operator=(StoreFolder&&) = delete;
  StoreFolder(const StoreFolder&) = delete;
  ~StoreFolder();
  int fd() const { return fd_; }

  // Deletes every pending copy, then the oldest regular files until the
  // folder holds fewer than 4,096 of them and, with `incoming` bytes more,
  // at most 512 MiB.
  StoreResult<Done> make_room(std::uint64_t incoming) const;

  // The named file's bytes when it is a regular file of exactly the ticket's
  // size and digest.
  StoreResult<StoreBytes> read_verified(const std::string& name, const StoreTicket& ticket) const;

  // Whether a regular file of this name is there (links and folders are not).
  bool has_file(const std::string& name) const;

  // Deletes a regular file of this name; true when none is left. Anything
  // else of that name stays.
  bool remove_file(const std::string& name) const;

  // The cached copy; nothing when there is none.
  StoreResult<std::optional<StoreBytes>> cached(const StoreTicket& ticket) const;
  // Turns the pending copy, verified again, into the cached copy.
  StoreResult<Done> promote(const StoreTicket& ticket) const;
  // Deletes the pending copy, if any.
  void discard(const StoreTicket& ticket) const;

 private:
  explicit StoreFolder(int fd) : fd_(fd) {}
  int fd_ = -1;
};

inline std::string pending_name(const StoreTicket& ticket) { return cache_name(ticket) + std::string(kPendingSuffix); }

}  // namespace marrowlace::service
