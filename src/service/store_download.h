#pragma once
// One store file fetched from the maker's service in a single streamed
// request: checked against its ticket as it arrives (status, media type,
// stated length, running size), hashed and written chunk by chunk to the
// pending copy in the store folder, then read back and verified whole. Only
// one download runs in the process; each has its own cancel token, read
// before every chunk and once more at the end of the body.

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "service/service_request.h"
#include "service/store_files.h"
#include "service/store_ticket.h"

namespace marrowlace::service {

// The process's store downloads: the busy flag and the cancel tokens. A
// token is a number the interface picks for each download; a cancel names
// it and is kept when it comes before its download has started, so it is
// never lost (the last 64 such early cancels are remembered).
class StoreDownloads {
 public:
  // Takes the busy flag; false when another download holds it.
  bool take() { return !busy_.exchange(true); }
  void release() { busy_.store(false); }

  // Cancels the download with this token, running or still to come; with
  // no token, the running download, if any.
  void cancel(std::optional<std::uint32_t> token);
  // The flag of the download starting with this token, already set when
  // its cancel came first; `finish` forgets it.
  std::shared_ptr<const std::atomic<bool>> begin(std::uint32_t token);
  void finish(std::uint32_t token);

 private:
  std::atomic<bool> busy_{false};
  std::mutex lock_;
  std::optional<std::pair<std::uint32_t, std::shared_ptr<std::atomic<bool>>>> running_;
  std::deque<std::uint32_t> early_;
};

struct StoreDownloadRequest {
  std::string document;  // the ticket text, sent unchanged
  StoreTicket ticket;    // read from it
  std::string bearer;    // the signed-in account's access token
  std::uint32_t cancel_token = 0;
};

// Called after each written chunk with the cache name, the bytes received
// so far and the expected total.
using StoreProgress = std::function<void(const std::string& key, std::uint64_t received, std::uint64_t total)>;

inline constexpr std::chrono::milliseconds kStoreStreamDeadline{120'000};
inline constexpr std::size_t kErrorBodyLimit = 4'096;

// Downloads, verifies and keeps the file as its pending copy; answers its
// bytes. On any failure the pending copy is gone and the busy flag clear.
StoreResult<StoreBytes> download_store_file(const ServiceEndpoint& endpoint,
                                            const std::optional<std::filesystem::path>& local_data,
                                            const StoreDownloadRequest& request, StoreDownloads& downloads,
                                            const StoreProgress& progress);

}  // namespace marrowlace::service
