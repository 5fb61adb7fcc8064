/*
 * Finds the folder that holds the charts, decides which paths may be used as charts and lets the
 * user pick another folder. A recorded choice goes before the default made of the documents folder
 * and the product name, and it is read anew at each question, so a new pick counts at once. A path
 * is judged as written and again with its links resolved. A pick is probed, recorded and then
 * added to the scope, and a failed probe or record ends it there.
 */
#include "files/charts_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/diagnostics.h"
#include "files/checked_folder.h"
#include "files/file_names.h"
#include "files/records.h"

namespace marrowlace::files {

namespace {

constexpr const char* kProbeFileName = ".marrowlace-write-test";

FileFailure classify_errno() { return classify_io_error({errno, std::system_category()}); }

}  // namespace

nlohmann::ordered_json to_json(const ChartsFolderInfo& info) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["path"] = path_text(info.path);
  json["chosen"] = info.chosen;
  json["writable"] = info.writable;
  // The key is always written, with null when there is no problem.
  json["problem"] = info.problem ? nlohmann::ordered_json(kind_name(*info.problem)) : nlohmann::ordered_json();
  return json;
}

bool has_chart_extension(const std::filesystem::path& path) { return has_extension(path, kChartExtension); }

std::optional<std::filesystem::path> chosen_charts_folder(const FilePlaces& places) {
  const auto record = read_record(places, kChartsFolderRecord);
  // A record of another type, or one that is not a plain absolute path, counts as no choice, and
  // charts_folder falls back to the default.
  if (!record || !record->is_string()) return std::nullopt;
  std::filesystem::path folder(record->get<std::string>());
  if (!is_plain_absolute(folder)) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> default_charts_folder(const FilePlaces& places) {
  // An empty product name would make the documents folder itself the charts folder.
  if (!places.documents || !places.product_name || places.product_name->empty()) return std::nullopt;
  return *places.documents / *places.product_name;
}

std::optional<std::filesystem::path> charts_folder(const FilePlaces& places) {
  auto chosen = chosen_charts_folder(places);
  return chosen ? chosen : default_charts_folder(places);
}

namespace {

// One form of a path: not forbidden, and allowed by the scope or a chart
// file directly in the charts folder (not in its subfolders).
// The charts folder is recognised as written and with its links resolved.
bool is_form_allowed(const FilesContext& context, const std::filesystem::path& path,
                     const std::optional<std::filesystem::path>& folder) {
  // Asked first, so that a forbidden path stays forbidden even if it is also allowed or lies in
  // the charts folder.
  if (context.scope && context.scope->is_forbidden(path)) return false;
  // Passes whatever the extension is, so callers that want only charts must check that themselves.
  if (context.scope && context.scope->is_allowed(path)) return true;
  if (!folder || !has_chart_extension(path)) return false;
  if (same_path(path.parent_path(), *folder)) return true;
  std::error_code error;
  // The weak form also works for a folder that does not exist yet.
  const auto resolved = std::filesystem::weakly_canonical(*folder, error);
  return !error && same_path(path.parent_path(), resolved);
}

}  // namespace

bool is_chart_path_allowed(const FilesContext& context, const std::filesystem::path& path) {
  if (!is_plain_absolute(path)) return false;
  // Read once, so both forms of the path are judged against the same folder.
  const auto folder = charts_folder(context.places);
  if (!is_form_allowed(context, path, folder)) return false;
  // A link on the way must not lead out: the resolved form is judged too,
  // against the charts folder's own resolved form.
  const auto resolved = resolved_path(path);
  // What cannot be resolved cannot be judged and is refused.
  if (!resolved) return false;
  // Resolving changed nothing, so a second judgement would only repeat the first.
  if (*resolved == path.lexically_normal()) return true;
  return is_form_allowed(context, *resolved, folder);
}

std::optional<FileFailure> probe_writable(const std::filesystem::path& folder) {
  std::error_code error;
  // Probing creates a missing folder, and it stays there afterwards.
  std::filesystem::create_directories(folder, error);
  if (error) return classify_io_error(error);
  // Never follows a link planted under the probe's name.
  const auto probe = folder / kProbeFileName;
  // O_TRUNC lets a probe file left from an earlier run be used again instead of failing.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return classify_errno();
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

FileResult<ChartsFolderInfo> charts_folder_info(const FilesContext& context, bool probe) {
  ChartsFolderInfo info;
  if (auto chosen = chosen_charts_folder(context.places)) {
    info.path = *chosen;
    info.chosen = true;
  } else if (auto fallback = default_charts_folder(context.places)) {
    info.path = *fallback;
  } else {
    return file_error(FileRefusal::invalid, "no charts folder on this platform");
  }
  // Without a probe, writable is true unchecked: it means only that no problem was found.
  info.problem = probe ? probe_writable(info.path) : std::nullopt;
  info.writable = !info.problem;
  return info;
}

FileResult<std::optional<ChartsFolderInfo>> pick_charts_folder(const FilesContext& context, std::string_view title) {
  FolderDialogOptions options{std::string(title), std::nullopt};
  if (auto current = charts_folder(context.places)) {
    std::error_code ignored;
    // A folder that is gone is not offered as the starting point.
    if (std::filesystem::is_directory(*current, ignored)) options.start_folder = current;
  }
  const DialogAnswer answer = context.dialogs->pick_folder(options);
  // Cancelling is a success with an empty value, which the caller can tell from an error.
  if (answer.kind == DialogAnswer::Kind::cancelled) return std::optional<ChartsFolderInfo>();
  if (answer.kind == DialogAnswer::Kind::notAPath) {
    return file_error(FileRefusal::invalid, "the dialog returned a non-file location");
  }
  if (!is_plain_absolute(answer.path)) {
    return file_error(FileRefusal::invalid, "the picked folder is not a plain absolute path");
  }

  // Probed before anything is stored, so a folder that cannot be written comes back with its
  // problem and the earlier choice stays in force.
  ChartsFolderInfo info{answer.path, false, false, probe_writable(answer.path)};
  if (info.problem) return std::optional(info);
  // A choice that would be forgotten at the next start is no choice: the
  // interface hears about it instead of seeing a success.
  if (auto stored = write_record(context.places, kChartsFolderRecord, path_text(answer.path), context.sleep); !stored) {
    return file_error_from(stored.error());
  }
  if (context.scope) {
    if (auto allowed = context.scope->allow_folder(answer.path); !allowed) {
      // Only logged, because the choice is already recorded and charts directly in the charts
      // folder are allowed without a scope entry.
      diagnostic("could not add the chosen charts folder to the scope: " + allowed.error().message);
    }
  }
  info.chosen = info.writable = true;
  return std::optional(info);
}

}  // namespace marrowlace::files
