#pragma once
// The bodies of the chart file commands: each takes its arguments, calls the
// files module with the program's file context (an application state) and
// turns the typed result into the answer; refusals travel as CommandError.

#include "core/command_table.h"

namespace marrowlace::core {

Reply canonical_chart_path(const CommandCall& call);
Reply charts_folder_info(const CommandCall& call);
Reply export_folder_existing(const CommandCall& call);
Reply forget_file_access(const CommandCall& call);
Reply pick_charts_folder(const CommandCall& call);
Reply pick_export_folder(const CommandCall& call);
Reply pick_export_path(const CommandCall& call);
Reply remember_file_access(const CommandCall& call);
Reply rename_chart(const CommandCall& call);
Reply save_export_atomic(const CommandCall& call);
Reply save_export_in_folder(const CommandCall& call);
Reply save_file_atomic(const CommandCall& call);
Reply save_recovery_atomic(const CommandCall& call);

}  // namespace marrowlace::core
