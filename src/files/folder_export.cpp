/*
 * Lets the interface write a limited batch of files into one folder the user picked.
 * pick_export_folder stores the folder, kind and write budget in the shared grant;
 * export_folder_existing notes which names may be replaced; save_export_in_folder spends one write
 * per file; release_export_folder ends the batch. Every access to the grant happens under its
 * lock, while the dialog and the file writes run outside it. Size charts are also added to the
 * scope and the remembered files, so they stay writable later.
 */
#include "files/folder_export.h"

#include <sys/stat.h>

#include <algorithm>

#include "files/atomic_writer.h"
#include "files/charts_folder.h"
#include "files/file_grants.h"
#include "files/file_names.h"

namespace marrowlace::files {

namespace {

using enum FileFailure;
using enum FileRefusal;

// Shared by the folder and the name check, so the answer does not tell which of them failed.
const char* const kNotGranted = "not a file of the granted kind in the picked folder";
const char* const kNotConfirmed = "a file of this name is already in the folder and replacing it was not confirmed";

// A missing kind means pictures; an unknown one is refused, not defaulted.
std::optional<FolderExportKind> kind_named(const std::optional<std::string>& name) {
  if (!name || *name == "pictures") return FolderExportKind::pictures;
  if (*name == "buyerCopies") return FolderExportKind::buyerCopies;
  if (*name == "sizes") return FolderExportKind::sizes;
  return std::nullopt;
}

bool is_name_of_kind(std::string_view name, FolderExportKind kind) {
  switch (kind) {
    case FolderExportKind::pictures:
      return is_valid_file_name(name, "png") || is_valid_file_name(name, "jpg");
    case FolderExportKind::buyerCopies:
      return is_valid_file_name(name, "pdf");
    case FolderExportKind::sizes:
      return is_valid_file_name(name, kChartExtension);
  }
  return false;
}

// The request can lower the limit but not raise it, and gets at least one write: with a limit of
// 48, a wish of 0 gives 1 and a wish of 100 gives 48.
std::uint32_t budget(const ExportFolderOptions& options, FolderExportKind kind) {
  const std::uint32_t limit = folder_export_limit(kind);
  if (!options.max_writes) return limit;
  return std::min(std::max<std::uint32_t>(*options.max_writes, 1), limit);
}

// The write slot a request won under the grant's lock.
struct WriteSlot {
  std::filesystem::path target;
  bool existed = false;
  FolderExportKind kind = FolderExportKind::pictures;
};

// Checks and spends the budget in one locked step, so two saves racing for the last write cannot
// both get it. The file itself is written after the lock is released.
FileResult<WriteSlot> take_write_slot(ExportFolderGrant& grant, const std::filesystem::path& folder,
                                      const std::string& name, bool replace) {
  std::lock_guard guard(grant.lock);
  if (!grant.picked || !same_path(grant.picked->folder, folder)) return file_error(forbidden, kNotGranted);
  FolderGrant& picked = *grant.picked;
  // Must come before the name is joined to the folder: the name rule excludes slashes and leading
  // dots, so the target is a direct entry of the picked folder.
  if (!is_name_of_kind(name, picked.kind)) return file_error(forbidden, kNotGranted);
  if (picked.remaining == 0) {
    return file_error(limitReached, "this batch is over the limit of " + std::to_string(picked.limit) +
                                        " files for one save; nothing more was written");
  }
  WriteSlot slot{picked.folder / name, false, picked.kind};
  // lstat does not follow links, so a link whose target is missing still counts as a taken name.
  struct stat info {};
  if (::lstat(slot.target.c_str(), &info) == 0) {
    // Replacing needs the request's flag and a name that export_folder_existing reported. Erasing
    // uses the confirmation up, so a second replacement must be asked about again. Size charts are
    // never replaced.
    const bool confirmed = replace && picked.kind != FolderExportKind::sizes && picked.replaceable.erase(name) > 0;
    if (!confirmed) return file_error(exists, kNotConfirmed);
    slot.existed = true;
  }
  // Spent only once all checks have passed, so a refused name costs nothing, but a write that
  // fails later is not given back.
  --picked.remaining;
  return slot;
}

}  // namespace

std::uint32_t folder_export_limit(FolderExportKind kind) {
  // Indexed by the kind's numeric value, so the order must follow the enum.
  static constexpr std::uint16_t kLimits[] = {48, 5000, 24};
  return kLimits[static_cast<std::size_t>(kind)];
}

// Needs context.dialogs to be set. The grant changes only in the last step, so a cancelled or
// refused pick leaves an earlier one in force.
FileResult<std::optional<std::string>> pick_export_folder(const FilesContext& context, ExportFolderGrant& grant,
                                                          const ExportFolderOptions& options) {
  const auto kind = kind_named(options.kind);
  if (!kind) return file_error(invalid, "unknown folder export kind");
  FolderDialogOptions dialog{options.title, std::nullopt};
  // An unusable start folder is dropped silently and the dialog opens without one.
  if (options.default_folder && is_plain_absolute(*options.default_folder))
    dialog.start_folder = *options.default_folder;

  const DialogAnswer answer = context.dialogs->pick_folder(dialog);
  if (answer.kind == DialogAnswer::Kind::cancelled) return std::optional<std::string>();
  if (answer.kind == DialogAnswer::Kind::notAPath) {
    return file_error(invalid, "the dialog returned a non-folder location");
  }
  std::error_code ignored;
  if (!is_plain_absolute(answer.path) || !std::filesystem::is_directory(answer.path, ignored)) {
    return file_error(forbidden, "not an absolute folder");
  }

  const std::uint32_t writes = budget(options, *kind);
  std::lock_guard guard(grant.lock);
  // Replaces any earlier pick whole: no replaceable names yet, and the remaining count starts
  // equal to the limit.
  grant.picked = FolderGrant{answer.path, {}, writes, writes, *kind};
  return std::optional(path_text(answer.path));
}

// Names that do not fit the kind are skipped, not reported as errors. A used-up budget is refused
// like a folder that was never picked.
FileResult<std::vector<std::string>> export_folder_existing(ExportFolderGrant& grant, const std::string& folder,
                                                            const std::vector<std::string>& names) {
  std::lock_guard guard(grant.lock);
  if (!grant.picked || !same_path(grant.picked->folder, folder) || grant.picked->remaining == 0) {
    return file_error(forbidden, "folder was not picked for export");
  }
  FolderGrant& picked = *grant.picked;
  std::vector<std::string> existing;
  for (const auto& name : names) {
    std::error_code ignored;
    if (is_name_of_kind(name, picked.kind) && std::filesystem::exists(picked.folder / name, ignored)) {
      existing.push_back(name);
    }
  }
  // Adds to the names from earlier calls, so a batch may be asked about in parts.
  if (picked.kind != FolderExportKind::sizes) picked.replaceable.insert(existing.begin(), existing.end());
  return existing;
}

FileResult<Done> save_export_in_folder(const FilesContext& context, ExportFolderGrant& grant,
                                       const RawRequest& request) {
  const auto folder = request.decoded_header("folder");
  const auto name = request.decoded_header("name");
  if (!folder || !name) return file_error(invalid, "missing or malformed folder/name header");
  if (!request.body) return file_error(invalid, "expected a raw byte body");

  // Everything about the request is checked before this call, so a malformed one never spends a
  // write.
  auto slot = take_write_slot(grant, *folder, *name, request.flag("replace"));
  if (!slot) return slot.error();
  const auto& target = slot.value().target;
  // The slot decides the kind of write: a confirmed name is overwritten, a free one goes through
  // atomic_write_new, which fails if the name has been taken in the meantime.
  if (slot.value().existed) {
    if (auto written = atomic_write(target, *request.body, retries::folder_export, context.sleep); !written) {
      return file_error_from(written.error());
    }
  } else if (auto written = atomic_write_new(target, *request.body, retries::folder_export, context.sleep); !written) {
    // Someone else took the name since the check: still never replaced.
    if (written.error().code == std::errc::file_exists) return file_error(exists, kNotConfirmed);
    return file_error_from(written.error());
  }

  if (slot.value().kind == FolderExportKind::sizes) {
    // A refusal by the scope is ignored, since the file is already written and the save has
    // succeeded. The chart is still remembered below for the next start.
    if (context.scope) (void)context.scope->allow_file(target);
    add_file_grants(context, {target});
  }
  return Done{};
}

// Later saves are refused as forbidden until a new pick. A save that already holds its slot still
// finishes, because it works on its own copy of the target.
void release_export_folder(ExportFolderGrant& grant) {
  std::lock_guard guard(grant.lock);
  grant.picked.reset();
}

}  // namespace marrowlace::files
