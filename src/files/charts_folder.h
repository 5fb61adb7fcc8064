#pragma once
// The charts folder (the one the user chose, else Documents/<product>), the
// rule for where the interface may write charts, and the commands that
// report and choose the folder.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "files/file_error.h"
#include "files/files_context.h"

namespace marrowlace::files {

inline constexpr std::string_view kChartExtension = "marrowlace";
inline constexpr std::string_view kChartsFolderRecord = "charts-folder.json";

struct ChartsFolderInfo {
  std::filesystem::path path;
  bool chosen = false;
  bool writable = false;
  std::optional<FileFailure> problem;  // a failure kind, when not writable
};

// {"path", "chosen", "writable", "problem"} in this order; problem null when
// there is none.
nlohmann::ordered_json to_json(const ChartsFolderInfo& info);

bool has_chart_extension(const std::filesystem::path& path);

std::optional<std::filesystem::path> chosen_charts_folder(const FilePlaces& places);
std::optional<std::filesystem::path> default_charts_folder(const FilePlaces& places);
// The chosen folder, else the default one.
std::optional<std::filesystem::path> charts_folder(const FilePlaces& places);

// A plain absolute path that the scope does not forbid and either allows,
// or a chart file directly inside the charts folder; the path as written
// and with its links resolved must both pass, so a link cannot lead a chart
// command out of the scope.
bool is_chart_path_allowed(const FilesContext& context, const std::filesystem::path& path);

// Creates the folder if missing, then creates and deletes a probe file in
// it. Nothing when writable, else the failure kind.
std::optional<FileFailure> probe_writable(const std::filesystem::path& folder);

// Without probing nothing is created or written.
FileResult<ChartsFolderInfo> charts_folder_info(const FilesContext& context, bool probe);

// Nothing when the user cancels. A writable pick is remembered and added to
// the scope; a pick that could not be remembered is reported as a failure.
FileResult<std::optional<ChartsFolderInfo>> pick_charts_folder(const FilesContext& context, std::string_view title);

}  // namespace marrowlace::files
