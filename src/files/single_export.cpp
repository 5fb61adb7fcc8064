/*
 * Lets the user pick where an export goes, then writes the bytes there once. pick_export_path
 * stores the checked path in the ExportGrant, and save_export_atomic takes it out again and
 * compares it with the path in the request. The grant is the only state the two share, and its
 * lock guards each access. A save without a pick before it is refused.
 */
#include "files/single_export.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "files/atomic_writer.h"
#include "files/file_names.h"

namespace marrowlace::files {

namespace {

using enum FileFailure;
using enum FileRefusal;

struct ExportKind {
  std::string_view name;
  std::vector<std::string> extensions;  // the first is added to a name without one
};

// Built once on the first call and alive until the program ends, so pointers and iterators into it
// stay valid.
const std::array<ExportKind, 7>& export_kinds() {
  static const std::array<ExportKind, 7> kinds{{
      {"pdf", {"pdf"}},
      {"png", {"png"}},
      {"jpg", {"jpg", "jpeg"}},
      {"mp4", {"mp4"}},
      {"csv", {"csv"}},
      {"txt", {"txt"}},                          // a support report's text
      {"marrowlace-font", {"marrowlace-font"}},  // a stitch alphabet to share
  }};
  return kinds;
}

// Holds the extensions of all the kinds above. A new kind must be added here too, or its picks
// would succeed and its saves be refused.
constexpr std::array<std::string_view, 8> kWritableExtensions{"pdf", "png", "jpg", "jpeg",
                                                              "mp4", "csv", "txt", "marrowlace-font"};

bool has_any_extension(const std::filesystem::path& path, const auto& extensions) {
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](std::string_view extension) { return has_extension(path, extension); });
}

// A missing, relative or otherwise unusable folder is dropped rather than refused, so the dialog
// still opens, just without a start folder.
std::optional<std::filesystem::path> usable_start_folder(const std::optional<std::string>& folder) {
  if (!folder || !is_plain_absolute(*folder)) return std::nullopt;
  return std::filesystem::path(*folder);
}

}  // namespace

FileResult<std::optional<std::string>> pick_export_path(const FilesContext& context, ExportGrant& grant,
                                                        const ExportPickOptions& options) {
  const auto& kinds = export_kinds();
  const auto* const kind =
      std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.name == options.kind; });
  if (kind == kinds.end()) return file_error(invalid, "unknown export kind");

  const DialogAnswer answer = context.dialogs->save_file(SaveDialogOptions{
      options.title,
      {FileTypeFilter{options.filter_name, kind->extensions}},
      options.suggested_name,
      usable_start_folder(options.default_folder),
  });
  if (answer.kind == DialogAnswer::Kind::cancelled) return std::optional<std::string>();
  if (answer.kind == DialogAnswer::Kind::notAPath) {
    return file_error(invalid, "the dialog returned a non-file location");
  }

  std::filesystem::path path = answer.path;
  if (!extension_of(path)) {
    // Appends to the name itself, where the / operator would add a path component: "Owl" picked
    // for jpg becomes "Owl.jpg".
    path += "." + kind->extensions.front();
  } else if (!has_any_extension(path, kind->extensions)) {
    return file_error(wrongExtension, "the picked name has a different extension");
  }
  // Checked before the grant is touched, so a refused pick leaves an earlier one usable.
  if (!is_plain_absolute(path)) return file_error(forbidden, "not an absolute path");

  // Locked only after the dialog has closed, so a save need not wait for the user. A new pick
  // replaces an unspent one.
  std::lock_guard guard(grant.lock);
  grant.picked = path;
  return std::optional(path_text(path));
}

FileResult<Done> save_export_atomic(const FilesContext& context, ExportGrant& grant, const RawRequest& request) {
  const auto decoded = request.decoded_header("path");
  if (!decoded) return file_error(invalid, "missing or malformed path header");
  if (!request.body) return file_error(invalid, "expected a raw byte body");
  const std::filesystem::path path(*decoded);

  std::optional<std::filesystem::path> picked;
  {
    std::lock_guard guard(grant.lock);
    // Taking and clearing in one locked step means that of two concurrent saves only one gets the
    // path. The lock is released before the slow write.
    picked = std::exchange(grant.picked, std::nullopt);
  }
  // The grant is already spent here, so a mismatch or a failed write needs a new pick. The
  // extension is tested again without relying on how the grant was filled.
  if (!picked || !same_path(*picked, path) || !has_any_extension(path, kWritableExtensions) ||
      !is_plain_absolute(path)) {
    return file_error(forbidden, "path was not picked in the export dialog");
  }
  auto written = atomic_write(path, *request.body, retries::single_export, context.sleep);
  if (!written) return file_error_from(written.error());
  return Done{};
}

}  // namespace marrowlace::files
