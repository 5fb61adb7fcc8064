/*
 * Turns the JSON options of dialog/open and dialog/save into the dialogs' own option records,
 * shows the dialog and answers with the picked path. `common_of` reads what both share, and a
 * malformed option is rejected before a dialog appears. Each pick goes through `allow` before the
 * reply is built, so the caller can use the path as soon as it has it. A cancelled dialog answers
 * null and grants nothing.
 */
#include "shell/plugins/dialog_plugin.h"

#include <filesystem>

#include "base/diagnostics.h"
#include "core/command_args.h"
#include "files/file_names.h"
#include "shell/app.h"

namespace marrowlace::shell {

namespace {

namespace fs = std::filesystem;
using core::PluginCall;
using core::Reply;

struct Start {
  std::optional<fs::path> folder;
  std::string name;  // proposed when saving
};

// Splits a default path into folder and name. An existing folder "/home/u" gives that folder and
// no name; "/home/u/owl.marrowlace" gives "/home/u" and "owl.marrowlace"; a bare "owl.marrowlace"
// gives the name alone.
Start start_of(const std::optional<std::string>& default_path) {
  if (!default_path || default_path->empty()) return {};
  const fs::path path(*default_path);
  std::error_code error;
  // With the error code given, a path that cannot be inspected does not throw; it is handled as a
  // file's path below.
  if (path.is_absolute() && fs::is_directory(path, error)) return {path, ""};
  const fs::path folder = path.parent_path();
  // A relative folder is dropped, as it would depend on the process's working folder.
  return {folder.is_absolute() ? std::optional<fs::path>(folder) : std::nullopt, files::path_text(path.filename())};
}

// Missing or null filters give an empty list. One malformed entry refuses the whole argument, so a
// dialog never shows only part of the filters asked for.
Result<std::vector<files::FileTypeFilter>, core::ArgError> filters_of(const core::CommandRequest& request) {
  auto found = core::detail::lookup(request, "filters");
  if (!found) return found.error();
  std::vector<files::FileTypeFilter> filters;
  const nlohmann::json* value = found.value();
  if (!value || value->is_null()) return filters;
  const auto refuse = [&] {
    return core::detail::invalid(request, "filters", "a list of {name, extensions} records", *value);
  };
  if (!value->is_array()) return refuse();
  for (const auto& entry : *value) {
    // The order matters: a key is looked up only once it is known to be there, since the const
    // lookup needs that.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("extensions") ||
        !entry["extensions"].is_array()) {
      return refuse();
    }
    files::FileTypeFilter filter{entry["name"].get<std::string>(), {}};
    for (const auto& extension : entry["extensions"]) {
      if (!extension.is_string()) return refuse();
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

// The options every dialog shares.
struct Common {
  std::string title;
  Start start;
  std::vector<files::FileTypeFilter> filters;
};

// Stops at the first option that cannot be read and hands its error back, so the caller's
// rejection is about that one option.
Result<Common, core::ArgError> common_of(const core::CommandRequest& request) {
  auto title = core::take<std::optional<std::string>>(request, "title");
  if (!title) return title.error();
  auto default_path = core::take<std::optional<std::string>>(request, "defaultPath");
  if (!default_path) return default_path.error();
  auto filters = filters_of(request);
  if (!filters) return filters.error();
  return Common{title.value().value_or(""), start_of(default_path.value()), std::move(filters).value()};
}

void allow(core::FsRuntimeScope& scope, const fs::path& path, bool folder) {
  auto added = folder ? scope.allow_folder(path) : scope.allow_file(path);
  // A failed grant is reported as a diagnostic only; the dialog's reply still carries the path.
  if (!added) diagnostic("could not add " + files::path_text(path) + " to fs scope: " + added.error().message);
}

Reply open_dialog(const DialogsAccess& access, const PluginCall& call) {
  auto common = common_of(call.request);
  if (!common) return Reply::reject(common.error().message);
  auto folders = core::take<std::optional<bool>>(call.request, "directory");
  if (!folders) return Reply::reject(folders.error().message);
  auto multiple = core::take<std::optional<bool>>(call.request, "multiple");
  if (!multiple) return Reply::reject(multiple.error().message);
  // An absent `directory` or `multiple` counts as false.
  const files::OpenDialogOptions options{common.value().title, common.value().filters, common.value().start.folder,
                                         folders.value().value_or(false), multiple.value().value_or(false)};
  const auto picked = access.open->open(options);
  // Besides answering a cancel, this makes sure that `paths.front()` below has an element.
  if (picked.empty()) return Reply::json(nullptr);
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const auto& path : picked) {
    allow(*access.scope, path, options.folders);
    paths.push_back(files::path_text(path));
  }
  // The shape follows the request, not the number picked: with `multiple`, a single file still
  // comes back as a list of one.
  return Reply::json(options.multiple ? paths : paths.front());
}

// A name typed without any of the filters' endings takes the first filter's,
// so the path granted is the one the caller writes ("owl" saves as
// "owl.marrowlace"); a filter of every file leaves the name as typed.
fs::path with_filter_extension(fs::path picked, const std::vector<files::FileTypeFilter>& filters) {
  // Only the first filter can supply an ending, so without one there the name stays as typed.
  if (filters.empty() || filters.front().extensions.empty()) return picked;
  for (const auto& filter : filters) {
    for (const auto& extension : filter.extensions) {
      // An ending of any filter will do, not just the first one's.
      if (extension == "*" || files::has_extension(picked, extension)) return picked;
    }
  }
  // Appends to the name and replaces nothing: "catcross.mlace" becomes
  // "catcross.mlace.marrowlace".
  picked += "." + filters.front().extensions.front();
  return picked;
}

Reply save_dialog(const DialogsAccess& access, const PluginCall& call) {
  auto common = common_of(call.request);
  if (!common) return Reply::reject(common.error().message);
  const files::SaveDialogOptions options{common.value().title, common.value().filters, common.value().start.name,
                                         common.value().start.folder};
  const files::DialogAnswer answer = access.save->save_file(options);
  if (answer.kind != files::DialogAnswer::Kind::path) return Reply::json(nullptr);
  // Comes before the grant and the reply, so both use the completed name.
  const fs::path path = with_filter_extension(answer.path, options.filters);
  allow(*access.scope, path, false);
  return Reply::json(files::path_text(path));
}

}  // namespace

// Each handler holds its own copy of `access`, whose shared pointers keep the dialogs and the
// scope alive for as long as the operation is registered.
void publish_dialog_operations(core::PluginOperations& operations, const DialogsAccess& access) {
  operations.add("dialog", "open",
                 {core::Runs::task, [access](const PluginCall& call) { return open_dialog(access, call); }});
  operations.add("dialog", "save",
                 {core::Runs::task, [access](const PluginCall& call) { return save_dialog(access, call); }});
}

ShellResult DialogsPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  publish_dialog_operations(app.plugin_operations(), access_);
  return Done{};
}

}  // namespace marrowlace::shell
