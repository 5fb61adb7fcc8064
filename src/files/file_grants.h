#pragma once
// Chart files the user let the interface keep writing: remembered in
// file-access.json (newest first, at most 400) and put back into the
// file-system scope at the next start.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/files_context.h"

namespace marrowlace::files {

inline constexpr std::string_view kFileGrantsRecord = "file-access.json";
inline constexpr std::size_t kMaxFileGrants = 400;

// The remembered chart paths; entries that are not plain absolute chart
// paths are dropped, and a damaged record reads as empty.
std::vector<std::filesystem::path> read_file_grants(const FilePlaces& places);

// Puts the paths first, in the given order, ahead of the older entries
// without repeating any, and keeps the first 400. Updates from any thread
// are serialised, so none is lost between the read and the write.
void add_file_grants(const FilesContext& context, const std::vector<std::filesystem::path>& paths);

// Remembers the paths that are allowed chart paths; answers those, as text.
std::vector<std::string> remember_file_access(const FilesContext& context, const std::vector<std::string>& paths);

// Drops the remembered entries equal to any of the paths; the record is
// rewritten only when something was dropped. The scope keeps them this run.
void forget_file_access(const FilesContext& context, const std::vector<std::string>& paths);

// Start-up: allows the chosen charts folder and every remembered chart in
// the scope, reporting failures as diagnostics.
void restore_file_grants(const FilesContext& context);

}  // namespace marrowlace::files
