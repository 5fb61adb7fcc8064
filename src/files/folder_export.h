#pragma once
// Batch exports into one folder the user picked: a bounded number of files
// of one kind, named by the interface, never replacing a file that was
// there unless the interface asked about that very name first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/export_grants.h"
#include "files/export_options.h"
#include "files/file_error.h"
#include "files/files_context.h"
#include "files/raw_request.h"

namespace marrowlace::files {

// Most writes per grant, by kind: pictures 48, buyer copies 5,000, sizes 24.
std::uint32_t folder_export_limit(FolderExportKind kind);

// The folder, or nothing when the user cancels (the grant stays as it was).
// A pick replaces any earlier grant.
FileResult<std::optional<std::string>> pick_export_folder(const FilesContext& context, ExportFolderGrant& grant,
                                                          const ExportFolderOptions& options);

// The names, of the granted kind, that already exist in the folder. They
// become replaceable once each, except for chart files ("sizes").
FileResult<std::vector<std::string>> export_folder_existing(ExportFolderGrant& grant, const std::string& folder,
                                                            const std::vector<std::string>& names);

// Headers `folder` and `name` (percent-encoded), optional `replace` "1".
// Chart files written for "sizes" are allowed in the scope and remembered.
FileResult<Done> save_export_in_folder(const FilesContext& context, ExportFolderGrant& grant,
                                       const RawRequest& request);

void release_export_folder(ExportFolderGrant& grant);

}  // namespace marrowlace::files
