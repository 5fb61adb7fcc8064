/*
 * Runs the file commands as thin steps: take the arguments, call the files module with the states
 * it needs, and turn the result into a reply. Argument refusals go out as plain text, while
 * refusals from the module carry a code and a message. The export commands work in pairs over a
 * shared grant state: a pick command is handed the grant, and the matching save command is handed
 * the same one later.
 */
#include "core/file_commands.h"

#include "core/command_args.h"
#include "files/chart_saves.h"
#include "files/charts_folder.h"
#include "files/export_grants.h"
#include "files/file_grants.h"
#include "files/folder_export.h"
#include "files/single_export.h"

namespace marrowlace::core {

namespace {

const files::FilesContext& files_of(const CommandCall& call) { return state_of<files::FilesContext>(call); }

Reply rejected(const files::FileError& error) { return Reply::reject(CommandError{error.code, error.message}); }

// Done carries nothing to send, so success is answered with null.
Reply answer(const files::FileResult<Done>& result) { return result ? Reply::json(nullptr) : rejected(result.error()); }

template <typename T, typename ToJson>
Reply answer(const files::FileResult<T>& result, ToJson to_json) {
  // The converter runs only on success, so the lambdas passed in need no error case.
  return result ? Reply::json(to_json(result.value())) : rejected(result.error());
}

// A default-built ordered_json is null, so an absent text reaches the caller as null and not as an
// empty string.
nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

files::RawRequest raw_of(const CommandRequest& request) {
  files::RawRequest raw{std::nullopt, request.headers};
  // A payload of another kind leaves the body empty, and the files module then refuses it. The
  // span points into the request's own payload, so the raw request must not outlive the request.
  if (const auto* bytes = std::get_if<Bytes>(&request.payload)) raw.body = std::span<const std::uint8_t>(*bytes);
  return raw;
}

// The `options` record of the export pickers, with the argument reader's
// rejection texts.
template <typename Options, typename Read>
Result<Options, ArgError> take_options(const CommandRequest& request, Read read) {
  // Three refusals are kept apart: a failed lookup passes its error on, a null pointer means the
  // key is absent, and a value the reader refuses is reported with the reader's message and the
  // value itself.
  auto found = detail::lookup(request, "options");
  if (!found) return found.error();
  if (!found.value()) return detail::missing_key(request, "options");
  auto options = read(*found.value());
  if (!options) return detail::invalid(request, "options", options.error().message, *found.value());
  return std::move(options).value();
}

}  // namespace

Reply canonical_chart_path(const CommandCall& call) {
  auto path = take<std::string>(call.request, "path");
  if (!path) return Reply::reject(path.error().message);
  try {
    // An exception becomes an empty string in a normal answer, so the caller sees no rejection for
    // a path that cannot be resolved.
    return Reply::json(files::canonical_chart_path(files_of(call), path.value()));
  } catch (const std::exception&) {
    return Reply::json("");  // the interface then keeps the path it sent
  }
}

Reply charts_folder_info(const CommandCall& call) {
  auto probe = take<bool>(call.request, "probe");
  if (!probe) return Reply::reject(probe.error().message);
  return answer(files::charts_folder_info(files_of(call), probe.value()),
                [](const files::ChartsFolderInfo& info) { return files::to_json(info); });
}

Reply export_folder_existing(const CommandCall& call) {
  auto& grant = state_of<ExportFolderGrant>(call);
  auto folder = take<std::string>(call.request, "folder");
  if (!folder) return Reply::reject(folder.error().message);
  // Arguments are taken one after the other, so a request lacking both keys is refused for its
  // folder.
  auto names = take<std::vector<std::string>>(call.request, "names");
  if (!names) return Reply::reject(names.error().message);
  return answer(files::export_folder_existing(grant, folder.value(), names.value()),
                [](const std::vector<std::string>& kept) { return nlohmann::ordered_json(kept); });
}

Reply forget_file_access(const CommandCall& call) {
  auto paths = take<std::vector<std::string>>(call.request, "paths");
  if (!paths) return Reply::reject(paths.error().message);
  files::forget_file_access(files_of(call), paths.value());
  return Reply::json(nullptr);
}

Reply pick_charts_folder(const CommandCall& call) {
  auto title = take<std::string>(call.request, "title");
  if (!title) return Reply::reject(title.error().message);
  return answer(files::pick_charts_folder(files_of(call), title.value()),
                [](const std::optional<files::ChartsFolderInfo>& info) {
                  // A successful result may still hold no folder, and that is answered with null.
                  return info ? files::to_json(*info) : nlohmann::ordered_json();
                });
}

Reply pick_export_folder(const CommandCall& call) {
  // This grant is also the one used by export_folder_existing and save_export_in_folder, so all
  // three must ask for the same state type.
  auto& grant = state_of<ExportFolderGrant>(call);
  auto options = take_options<files::ExportFolderOptions>(call.request, files::export_folder_options_from_json);
  if (!options) return Reply::reject(options.error().message);
  return answer(files::pick_export_folder(files_of(call), grant, options.value()), text_or_null);
}

Reply pick_export_path(const CommandCall& call) {
  // Shared with save_export_atomic, and separate from the folder grant, so the two kinds of export
  // do not touch each other's state.
  auto& grant = state_of<ExportGrant>(call);
  auto options = take_options<files::ExportPickOptions>(call.request, files::export_pick_options_from_json);
  if (!options) return Reply::reject(options.error().message);
  return answer(files::pick_export_path(files_of(call), grant, options.value()), text_or_null);
}

Reply remember_file_access(const CommandCall& call) {
  auto paths = take<std::vector<std::string>>(call.request, "paths");
  if (!paths) return Reply::reject(paths.error().message);
  // The module returns a plain value here, not a result, so only the arguments can lead to a
  // rejection.
  return Reply::json(files::remember_file_access(files_of(call), paths.value()));
}

Reply rename_chart(const CommandCall& call) {
  auto path = take<std::string>(call.request, "path");
  if (!path) return Reply::reject(path.error().message);
  auto new_name = take<std::string>(call.request, "newName");
  if (!new_name) return Reply::reject(new_name.error().message);
  return answer(files::rename_chart(files_of(call), path.value(), new_name.value()),
                [](const std::string& renamed) { return nlohmann::ordered_json(renamed); });
}

Reply save_export_atomic(const CommandCall& call) {
  return answer(files::save_export_atomic(files_of(call), state_of<ExportGrant>(call), raw_of(call.request)));
}

Reply save_export_in_folder(const CommandCall& call) {
  return answer(files::save_export_in_folder(files_of(call), state_of<ExportFolderGrant>(call), raw_of(call.request)));
}

Reply save_file_atomic(const CommandCall& call) {
  return answer(files::save_file_atomic(files_of(call), raw_of(call.request)));
}

Reply save_recovery_atomic(const CommandCall& call) {
  try {
    return answer(files::save_recovery_atomic(files_of(call), raw_of(call.request)));
  } catch (const std::exception&) {
    // The exception's own text is dropped, and the caller gets this fixed message.
    return Reply::reject(CommandError{CommandErrorKind::invalid, "recovery write did not finish"});
  }
}

}  // namespace marrowlace::core
