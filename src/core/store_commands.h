#pragma once
// The store file commands over the store folder of the application's
// local-data folder (service/store_files.h, service/store_download.h).
// Every failure rejects with the bare text "store_download:" and a code;
// bytes are answered raw.
//
// `store_asset_download` {document, bearer, cancel}: downloads and verifies
//   the file named by the ticket, sending "store-download-progress"
//   {key, received, total} after each chunk, and keeps it as the pending
//   copy; answers its bytes. `cancel` is the download's own token.
// `store_asset_cached` {document}: the cached copy's bytes, or null.
// `store_asset_promote` {document}: the verified pending copy becomes the
//   cached copy; null.
// `store_asset_discard` {document}: deletes the pending copy; null.
// `store_asset_cancel` {cancel?}: cancels the download with that token,
//   even one that has not started yet (without one, the running download);
//   null, never a rejection.
//
// The three that read files run as tasks: a file of 128 MiB is read and
// hashed whole.

#include "core/command_table.h"

namespace marrowlace::core {

Reply store_asset_download(const CommandCall& call);
Reply store_asset_cached(const CommandCall& call);
Reply store_asset_promote(const CommandCall& call);
Reply store_asset_discard(const CommandCall& call);
Reply store_asset_cancel(const CommandCall& call);

}  // namespace marrowlace::core
