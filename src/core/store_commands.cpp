#include "core/store_commands.h"

#include "core/command_args.h"
#include "files/files_context.h"
#include "service/store_download.h"

namespace marrowlace::core {

namespace {

using service::StoreCode;

Reply rejection(StoreCode code) { return Reply::reject(service::store_rejection(code)); }

// The ticket, read before anything else is looked at; an unreadable one is
// refused as a file that cannot be checked.
Result<service::StoreTicket, Reply> ticket_of(const CommandCall& call, std::string& document) {
  auto text = take<std::string>(call.request, "document");
  if (!text) return Error<Reply>{Reply::reject(text.error().message), {}};
  document = std::move(text).value();
  auto ticket = service::read_store_ticket(document);
  if (!ticket) return Error<Reply>{rejection(StoreCode::integrity), {}};
  return *ticket;
}

const std::optional<std::filesystem::path>& local_data(const CommandCall& call) {
  return state_of<files::FilesContext>(call).places.local_data;
}

// The ticket and the store folder as it is, which the cached, promote and
// discard commands work on; the read commands never create the folder.
struct StoredAsset {
  service::StoreTicket ticket;
  service::StoreFolder folder;
};

// What a command answers when nothing has been downloaded yet (no store folder).
enum class WithoutFolder { null, reject };

// The error is the command's whole answer: a rejection, or null.
Result<StoredAsset, Reply> stored_asset(const CommandCall& call, WithoutFolder without_folder) {
  std::string document;
  auto ticket = ticket_of(call, document);
  if (!ticket) return ticket.error();
  const auto& local = local_data(call);
  std::error_code ec;
  if (without_folder == WithoutFolder::null && local &&
      std::filesystem::symlink_status(*local / service::kStoreFolderName, ec).type() ==
          std::filesystem::file_type::not_found) {
    return Error<Reply>{Reply::json(nullptr), {}};
  }
  auto folder = service::StoreFolder::open(local, false);
  if (!folder) return Error<Reply>{rejection(folder.error().code), {}};
  return StoredAsset{std::move(ticket).value(), std::move(folder).value()};
}

Reply bytes_or_rejection(service::StoreResult<service::StoreBytes> bytes) {
  if (!bytes) return rejection(bytes.error().code);
  return Reply::raw(std::move(bytes).value());
}

}  // namespace

Reply store_asset_download(const CommandCall& call) {
  std::string document;
  auto ticket = ticket_of(call, document);
  if (!ticket) return ticket.error().code;
  auto bearer = take<std::string>(call.request, "bearer");
  if (!bearer) return Reply::reject(bearer.error().message);
  auto token = take<std::uint32_t>(call.request, "cancel");
  if (!token) return Reply::reject(token.error().message);
  const auto& emit = call.env.emit;
  const service::StoreProgress progress = [&emit](const std::string& key, std::uint64_t received, std::uint64_t total) {
    if (emit) emit("store-download-progress", {{"key", key}, {"received", received}, {"total", total}});
  };
  const service::StoreDownloadRequest request{.document = std::move(document),
                                              .ticket = std::move(ticket).value(),
                                              .bearer = std::move(bearer).value(),
                                              .cancel_token = token.value()};
  return bytes_or_rejection(service::download_store_file(state_of<service::ServiceEndpoint>(call), local_data(call),
                                                         request, state_of<service::StoreDownloads>(call), progress));
}

Reply store_asset_cached(const CommandCall& call) {
  auto asset = stored_asset(call, WithoutFolder::null);
  if (!asset) return asset.error().code;
  auto cached = asset.value().folder.cached(asset.value().ticket);
  if (!cached) return rejection(cached.error().code);
  if (!cached.value()) return Reply::json(nullptr);
  return Reply::raw(std::move(*cached.value()));
}

Reply store_asset_promote(const CommandCall& call) {
  auto asset = stored_asset(call, WithoutFolder::reject);
  if (!asset) return asset.error().code;
  if (auto promoted = asset.value().folder.promote(asset.value().ticket); !promoted) {
    return rejection(promoted.error().code);
  }
  return Reply::json(nullptr);
}

Reply store_asset_discard(const CommandCall& call) {
  auto asset = stored_asset(call, WithoutFolder::null);
  if (!asset) return asset.error().code;
  asset.value().folder.discard(asset.value().ticket);
  return Reply::json(nullptr);
}

Reply store_asset_cancel(const CommandCall& call) {
  // Never a rejection: a token of the wrong form cancels the running download.
  auto token = take<std::optional<std::uint32_t>>(call.request, "cancel");
  state_of<service::StoreDownloads>(call).cancel(token ? token.value() : std::nullopt);
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
