#pragma once
// The commands that write chart files and recovery snapshots, name the
// canonical form of a chart path, and rename a chart file.

#include <string>
#include <string_view>

#include "files/file_error.h"
#include "files/files_context.h"
#include "files/raw_request.h"

namespace marrowlace::files {

inline constexpr std::string_view kRecoveryFolder = "recovery";

// Header `path` (percent-encoded); optional `exclusive` "1": create only,
// rejecting with kind exists when the name is taken.
FileResult<Done> save_file_atomic(const FilesContext& context, const RawRequest& request);

// Header `name`: a file name in the recovery folder of the local-data
// folder. A link in place of the folder or the file is refused.
FileResult<Done> save_recovery_atomic(const FilesContext& context, const RawRequest& request);

// The path with links resolved; for a file that does not exist yet, its
// folder's canonical form joined with its name. A path outside the allowed
// scope, or one that cannot be resolved, comes back as sent.
std::string canonical_chart_path(const FilesContext& context, const std::string& path);

// Renames within the folder, never over another file; answers the new path.
FileResult<std::string> rename_chart(const FilesContext& context, const std::string& path, const std::string& new_name);

}  // namespace marrowlace::files
