#pragma once
// Exports of one file to a place the user names in the save dialog: the
// pick becomes a grant for exactly one write to exactly that path.

#include <optional>
#include <string>

#include "files/export_grants.h"
#include "files/export_options.h"
#include "files/file_error.h"
#include "files/files_context.h"
#include "files/raw_request.h"

namespace marrowlace::files {

// The picked path (with the kind's extension added when the name had none),
// or nothing when the user cancels; a cancelled pick keeps the grant.
FileResult<std::optional<std::string>> pick_export_path(const FilesContext& context, ExportGrant& grant,
                                                        const ExportPickOptions& options);

// Header `path` (percent-encoded). Spends the grant on every call that gets
// past the request checks, whether or not the path matches.
FileResult<Done> save_export_atomic(const FilesContext& context, ExportGrant& grant, const RawRequest& request);

}  // namespace marrowlace::files
