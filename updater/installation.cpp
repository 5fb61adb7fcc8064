/*
 * Turns the bytes of a package into a started installer or, for a Debian package, into an
 * installed program that is then started. install_package drives it: it recognises the kind,
 * refuses what the given Installation cannot handle, makes a fresh folder, and then either places
 * an installer and builds its command or hands the .deb to the system's installation. Files reach
 * the disk through write_new_file, whether the package is written whole or unpacked entry by
 * entry. The first failing step ends the run, so the before-exit hook is reached only once
 * everything ahead of the launch has worked.
 */
#include "updater/installation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace marrowlace::updater {

namespace fs = std::filesystem;

namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
  // The length is compared first so that the indexing below stays inside `bytes`; input shorter
  // than the prefix simply does not match.
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (const auto b : prefix) {
    if (bytes[i++] != b) return false;
  }
  return true;
}

UpdaterFailure archive_error(const std::string& message) { return updater_error(UpdaterError::Archive, message); }

// An entry name the extraction may write: relative, forward slashes only,
// no drive letter and no step out of the folder.
bool safe_entry_name(const std::string& name) {
  // A leading slash matters because joining a folder with an absolute path yields the absolute
  // path alone: "updates" / "/tmp/x" is "/tmp/x".
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // The bound is `<=`, with `end` capped at the size, so that the last step, which has no slash
  // after it, is looked at too: "a/.." gives "a" at 0 to 1, then ".." at 2 to 4, and is refused.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

bool is_symlink_entry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  // For entries made on Unix the upper 16 bits of the attributes hold the file mode, so the shift
  // brings the type bits to where S_IFMT expects them.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16U) & S_IFMT) == S_IFLNK;
}

// Makes each missing folder of `relative` under `base`, mode 0700.
UpdaterResult<Done> make_folders(const fs::path& base, const fs::path& relative) {
  fs::path at = base;
  for (const auto& step : relative) {
    at /= step;
    if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) return io_at_path(std::strerror(errno), at);
    struct stat info {};
    // mkdir reports EEXIST for a file or a link too, so what is there is checked; lstat does not
    // follow, hence a link to a folder is refused as well.
    if (::lstat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return io_at_path("not a folder", at);
  }
  return Done{};
}

UpdaterResult<Done> extract_entry(zip_t* archive, zip_uint64_t index, const std::string& name, const fs::path& folder) {
  const fs::path relative(name);
  // A trailing slash marks a folder entry: for "a/b/" the parent path is "a/b", so the whole of it
  // is made. back() relies on safe_entry_name having refused empty names.
  if (name.back() == '/') return make_folders(folder, relative.parent_path());
  if (auto made = make_folders(folder, relative.parent_path()); !made) return made;
  zip_stat_t info;
  if (zip_stat_index(archive, index, 0, &info) != 0) return archive_error(zip_strerror(archive));
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
  if (!file) return archive_error(zip_strerror(archive));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.size));
  // An empty entry skips the read and still becomes an empty file; a read that yields fewer bytes
  // than announced fails the entry.
  if (!bytes.empty() && zip_fread(file.get(), bytes.data(), info.size) != static_cast<zip_int64_t>(info.size)) {
    return archive_error(zip_file_strerror(file.get()));
  }
  return write_new_file(folder / relative, bytes);
}

// The first top-level entry named "*.exe" or "*.msi" (exact lower case).
UpdaterResult<PlacedInstaller> find_installer(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string extension = name.substr(dot + 1);
    if (extension == "exe") return PlacedInstaller{InstallerKind::nsis, it->path(), false};
    if (extension == "msi") return PlacedInstaller{InstallerKind::msi, it->path(), false};
  }
  // Opening the folder and stepping through it both report into `error`, which tells a folder that
  // could not be read from one that holds no installer.
  if (error) return io_at_path(error.message(), folder);
  return updater_error(UpdaterError::BinaryNotInArchive, kBinaryNotInArchive);
}

}  // namespace

std::optional<PackageKind> recognise_package(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, {'P', 'K'})) {
    if (starts_with(bytes, {'P', 'K', 3, 4}) || starts_with(bytes, {'P', 'K', 5, 6}) ||
        starts_with(bytes, {'P', 'K', 7, 8}) || starts_with(bytes, {'P', 'K', '0', '0', 'P', 'K', 3, 4})) {
      return PackageKind::zip;
    }
    return std::nullopt;  // "PK" that is no archive is no installer either
  }
  if (starts_with(bytes, {'!', '<', 'a', 'r', 'c', 'h', '>', '\n'})) {
    // The first member's header follows: a 16-byte name, padded with
    // spaces, GNU ar ending it with "/".
    constexpr std::string_view kFirst = "debian-binary";
    // Eight bytes of magic and 16 of name are needed, so anything under 24 bytes is turned down
    // before the view below is built over them.
    if (bytes.size() < 8 + 16) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(bytes.data()) + 8, 16);
    if (name.substr(0, kFirst.size()) != kFirst) return std::nullopt;
    const std::string_view rest = name.substr(kFirst.size());
    // "debian-binary" fills 13 of the 16 bytes, which leaves three to check: "debian-binaryX  "
    // leaves "X  " and is no Debian package.
    if (rest != "   " && rest != "/  ") return std::nullopt;
    return PackageKind::deb;
  }
  if (starts_with(bytes, {'M', 'Z'})) return PackageKind::nsis;
  if (starts_with(bytes, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) return PackageKind::msi;
  return std::nullopt;
}

fs::path user_update_root() {
  // Here and for XDG_CACHE_HOME a value counts only when it is an absolute path; an unset, empty
  // or relative one falls through to the next choice.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    return fs::path(runtime) / "marrowlace-updates";
  }
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
    return fs::path(cache) / "marrowlace-updates";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".cache" / "marrowlace-updates";
}

UpdaterFailure io_at_path(const std::string& what, const fs::path& path) {
  std::string shown;
  for (const char c : path.string()) shown += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return updater_error(UpdaterError::Io, what + " at path \"" + shown + "\"");
}

UpdaterResult<fs::path> make_update_folder(const fs::path& root, const std::string& app_name,
                                           const std::string& version) {
  std::error_code error;
  fs::create_directories(root, error);
  if (error) return io_at_path(error.message(), root);
  struct stat info {};
  // The root must be the user's own folder and nobody else's to write in.
  if (::lstat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    return io_at_path("not a folder of this user", root);
  }
  // Mode 0755 & 0077 is 0055, so such a folder is narrowed to 0700, while a private one is left
  // alone. This follows the check above so that a link's target or another user's folder does not
  // get its mode changed.
  if ((info.st_mode & 0077U) != 0 && ::chmod(root.c_str(), 0700) != 0) return io_at_path(std::strerror(errno), root);
  // mkdtemp replaces the six X's in place, so `name` has to be writable and holds the real path
  // afterwards.
  std::string name = (root / (app_name + "-" + version + "-updater-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) return io_at_path(std::strerror(errno), name);
  return fs::path(name);
}

UpdaterResult<Done> write_new_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // O_EXCL together with O_CREAT makes the open fail when anything, even a dangling link, already
  // has this name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return io_at_path(std::strerror(errno), path);
  std::size_t done = 0;
  // write may take fewer bytes than offered, so the loop goes on from `done`, and a call
  // interrupted by a signal is repeated. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // close may change errno, so the cause is kept before it.
      const int cause = errno;
      ::close(fd);
      return io_at_path(std::strerror(cause), path);
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Some file systems report a failed write only at close, so its answer counts as well.
  if (::close(fd) != 0) return io_at_path(std::strerror(errno), path);
  return Done{};
}

UpdaterResult<Done> extract_archive(std::span<const std::uint8_t> bytes, const fs::path& folder) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays the caller's. It is read during
  // extraction, so `bytes` must stay valid until this method returns.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* opened = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (opened == nullptr) {
    const std::string message = zip_error_strerror(&error);
    // libzip takes over the source only when the open succeeds; after a failure it is still ours
    // to free. The message was copied first because its text belongs to `error`.
    if (source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return archive_error(message);
  }
  zip_error_fini(&error);
  const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(opened, &zip_discard);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // Every name is checked before anything is written.
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name == nullptr) return archive_error(zip_strerror(archive.get()));
    if (!safe_entry_name(name)) return archive_error(std::string("entry outside the update folder: ") + name);
    if (is_symlink_entry(archive.get(), static_cast<zip_uint64_t>(i))) {
      return archive_error(std::string("entry is a symbolic link: ") + name);
    }
    // Each index either adds one name or ends the extraction, so names[i] belongs to entry i in
    // the loop below.
    names.emplace_back(name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (auto done = extract_entry(archive.get(), i, names[i], folder); !done) {
      // A clash inside the archive (two entries of one name) is the
      // archive's fault, not the disk's.
      return done.error().code == UpdaterError::Io ? archive_error(done.error().message) : done;
    }
  }
  return Done{};
}

UpdaterResult<PlacedInstaller> place_installer(std::span<const std::uint8_t> bytes, PackageKind kind,
                                               const fs::path& folder, const std::string& app_name,
                                               const std::string& version) {
  if (kind == PackageKind::zip) {
    if (auto extracted = extract_archive(bytes, folder); !extracted) return extracted.error();
    return find_installer(folder);
  }
  // install_package has already sent Debian packages elsewhere, so what is neither ZIP nor NSIS is
  // an MSI package here.
  const bool nsis = kind == PackageKind::nsis;
  const fs::path file = folder / (app_name + "-" + version + "-installer" + (nsis ? ".exe" : ".msi"));
  if (auto written = write_new_file(file, bytes); !written) return written.error();
  return PlacedInstaller{nsis ? InstallerKind::nsis : InstallerKind::msi, file, true};
}

namespace {

// Installs a Debian package, then starts the installed program with the
// program's own arguments.
UpdaterResult<Done> install_debian_package(std::span<const std::uint8_t> bytes, const std::string& version,
                                           const InstallSettings& settings, const Installation& installation,
                                           const fs::path& folder) {
  const fs::path package = folder / (settings.app_name + "-" + version + ".deb");
  if (auto written = write_new_file(package, bytes); !written) return written.error();
  if (auto installed = installation.install_system_package(package); !installed) return installed;
  InstallerCommand command{installation.installed_program, {}};
  // The first argument is the program's own path and is dropped; the check for empty keeps begin()
  // + 1 in range.
  if (settings.relaunch && !settings.current_args.empty()) {
    command.parameters.assign(settings.current_args.begin() + 1, settings.current_args.end());
  }
  if (installation.before_exit) installation.before_exit();
  return installation.launch(command, folder);
}

}  // namespace

UpdaterResult<Done> install_package(std::span<const std::uint8_t> bytes, const std::string& version,
                                    const InstallSettings& settings, const Installation& installation) {
  const auto kind = recognise_package(bytes);
  const bool installable = kind && (*kind == PackageKind::deb ? static_cast<bool>(installation.install_system_package)
                                                              : installation.windows_installers);
  if (!installable) return updater_error(UpdaterError::InvalidInstallerFormat, kInvalidInstallerFormat);
  auto folder = make_update_folder(installation.root, settings.app_name, version);
  if (!folder) return folder.error();
  if (*kind == PackageKind::deb) return install_debian_package(bytes, version, settings, installation, folder.value());
  auto placed = place_installer(bytes, *kind, folder.value(), settings.app_name, version);
  if (!placed) return placed.error();
  const PlacedInstaller& installer = placed.value();
  // The kind comes from the placed file, not from `*kind`: for an archive that is still `zip`,
  // while the installer inside may be an .exe or an .msi.
  const InstallerCommand command = installer.kind == InstallerKind::nsis
                                       ? nsis_command(installer.path.string(), settings)
                                       : msi_command(installer.path.string(), settings, installation.system_root);
  // The launcher may end the process, so the hook has to come first. When a start fails, the hook
  // has therefore already run.
  if (installation.before_exit) installation.before_exit();
  auto started = installation.launch(command, folder.value());
  // An installer unpacked from an archive is left where it is. An error while removing is dropped
  // so that the caller sees why the start failed.
  if (!started && installer.written) {
    std::error_code ignored;
    fs::remove(installer.path, ignored);  // the folder stays
  }
  return started;
}

}  // namespace marrowlace::updater
