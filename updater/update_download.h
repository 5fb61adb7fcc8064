#pragma once
// Downloading an offered update and checking its minisign signature. The
// package stays in memory: it is handed back only after the signature
// verified, so nothing unverified is ever kept, written or started.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "updater/update_check.h"

namespace marrowlace::updater {

// A `DownloadEvent`: {"event": "Started", "data": {"contentLength"}},
// {"event": "Progress", "data": {"chunkLength"}} or {"event": "Finished"}.
using DownloadEvents = std::function<void(const nlohmann::ordered_json&)>;

struct DownloadOptions {
  std::optional<HeaderList> headers;  // replaces the check's headers entirely
  std::optional<std::uint64_t> timeout_ms;
};

// Checks the options' headers: HeaderName or HeaderValue on a bad one.
UpdaterResult<Done> check_download_headers(const HeaderList& headers);

UpdaterResult<std::vector<std::uint8_t>> download_update(const Update& update, const DownloadOptions& options,
                                                         const DownloadEvents& on_event);

}  // namespace marrowlace::updater
