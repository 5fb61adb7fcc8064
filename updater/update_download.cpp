#include "updater/update_download.h"

#include "updater/minisign.h"

namespace marrowlace::updater {

UpdaterResult<Done> check_download_headers(const HeaderList& headers) {
  for (const auto& [name, value] : headers) {
    if (!valid_header_name(name)) return updater_error(UpdaterError::HeaderName, kInvalidHeaderName);
    if (!valid_header_value(value)) return updater_error(UpdaterError::HeaderValue, kInvalidHeaderValue);
  }
  return Done{};
}

UpdaterResult<std::vector<std::uint8_t>> download_update(const Update& update, const DownloadOptions& options,
                                                         const DownloadEvents& on_event) {
  HeaderList headers = options.headers.value_or(update.headers);
  if (!has_header(headers, "accept")) headers.emplace_back("Accept", "application/octet-stream");
  std::vector<std::uint8_t> package;
  bool started = false;
  auto answer = http_get(
      {update.download_url, std::move(headers), options.timeout_ms, update.proxy}, update.trust,
      [&](const HttpAnswer& head, std::span<const std::uint8_t> chunk) {
        if (!started) {
          started = true;
          const auto it = head.headers.find("content-length");
          const auto size = it == head.headers.end() ? std::nullopt : announced_length(it->second);
          on_event({{"event", "Started"}, {"data", {{"contentLength", size ? nlohmann::json(*size) : nullptr}}}});
        }
        on_event({{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
        package.insert(package.end(), chunk.begin(), chunk.end());
      });
  if (!answer) return answer.error();
  const long status = answer.value().status;
  if (status < 200 || status > 299) {
    return updater_error(UpdaterError::DownloadFailed, "`Download request failed with status: " +
                                                           std::to_string(status) + " " + reason_phrase(status) + "`");
  }
  on_event({{"event", "Finished"}});
  if (auto verified = verify_minisign(package, update.signature, update.pubkey); !verified) return verified.error();
  return package;
}

}  // namespace marrowlace::updater
