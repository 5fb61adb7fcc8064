#pragma once
// Files named on the program's command line, or on a later launch's, handed
// to the interface: queued in `PendingOpenFiles` until the page takes them
// (`take_pending_open_files`), sent as the event "open-files" after that.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.h"

namespace marrowlace {

enum class OpenFilesSource { launch, second_instance };

std::string_view to_string(OpenFilesSource source);

// Allows each openable file (see may_grant_open_file) in the file-system
// scope, then queues the paths or sends them to the pages. Nothing for an
// empty list.
void deliver_open_files(shell::App& app, const std::vector<std::filesystem::path>& paths, OpenFilesSource source);

// This process's arguments after the program path; relative paths are taken
// against this process's working folder.
void collect_launch_files(shell::App& app, const std::vector<std::string>& args, OpenFilesSource source);

// A later launch's arguments (its program path first) and working folder;
// brings the window "main" forward even when no file was named.
void collect_second_instance_files(shell::App& app, const std::vector<std::string>& args,
                                   const std::filesystem::path& cwd);

// Reopens the queue whenever the window "main" starts loading a page, so
// paths that arrive while the page reloads wait for the new page.
void keep_open_files_across_reloads(shell::App& app);

}  // namespace marrowlace
