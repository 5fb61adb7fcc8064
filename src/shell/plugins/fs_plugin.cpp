#include "shell/plugins/fs_plugin.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/command_args.h"
#include "files/checked_folder.h"
#include "files/file_names.h"
#include "files/unique_fd.h"
#include "shell/app.h"

namespace marrowlace::shell {

namespace {

namespace fs = std::filesystem;
using core::CommandError;
using core::CommandErrorKind;
using core::PluginCall;
using core::Reply;

// Extra rename attempts of a write: the stores rewrite their files often,
// and another program may hold one open for a moment.
constexpr unsigned kWriteRetries = 3;

// "<what> <path>: <system text> (os error N)", with the kind of the file
// commands' one table.
Reply system_failure(std::string_view what, const std::string& path, int value) {
  return Reply::reject(CommandError{
      files::kind_of_io_error({value, std::system_category()}),
      std::string(what) + " " + path + ": " + std::strerror(value) + " (os error " + std::to_string(value) + ")"});
}

Reply forbidden(const std::string& path) {
  return Reply::reject(CommandError{CommandErrorKind::forbidden, "forbidden path: " + path});
}

// A refused open: out of the scope (no code) or a failure of the system.
Reply open_failure(std::string_view what, const std::string& path, const files::IoError& error) {
  if (!error.code) return forbidden(path);
  return system_failure(what, path, error.code.value());
}

bool has_parent_step(const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// A refusal, or none when every path may be asked for: absolute, no ".."
// step, no NUL, no name over 255 bytes, and allowed both as written and with
// its links resolved. The operations then judge again the very folder or
// file they open (`rule_of`), so a link put in place after this check
// cannot lead them out.
std::optional<Reply> refusal(const core::FsRuntimeScope& scope, const PluginCall& call,
                             std::initializer_list<const std::string*> paths) {
  for (const std::string* path : paths) {
    if (path->find('\0') != std::string::npos) {
      return Reply::reject(CommandError{CommandErrorKind::invalid, "invalid path: it holds a NUL character"});
    }
    const fs::path given(*path);
    if (files::has_too_long_name(given)) return system_failure("cannot use", *path, ENAMETOOLONG);
    if (!given.is_absolute() || has_parent_step(given)) return forbidden(*path);
    if (!scope.check_operation(call.global_scope, call.command_scope, *path)) return forbidden(*path);
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(given, error);
    if (error) return forbidden(*path);
    if (resolved != given.lexically_normal() &&
        !scope.check_operation(call.global_scope, call.command_scope, resolved.string())) {
      return forbidden(*path);
    }
  }
  return std::nullopt;
}

files::PathRule rule_of(const core::FsRuntimeScope& scope, const PluginCall& call) {
  return [&scope, &call](const fs::path& real) {
    return scope.check_operation(call.global_scope, call.command_scope, real.string()).ok();
  };
}

using Body = Reply (*)(const core::FsRuntimeScope&, const files::Sleeper&, const PluginCall&);

// Operations that take one `path` argument.
template <typename Work>
Reply with_path(const core::FsRuntimeScope& scope, const PluginCall& call, Work work) {
  auto path = core::take<std::string>(call.request, "path");
  if (!path) return Reply::reject(path.error().message);
  if (auto refused = refusal(scope, call, {&path.value()})) return *refused;
  return work(path.value());
}

Reply read_file(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  return with_path(scope, call, [&](const std::string& path) {
    // Non-blocking, so that a named pipe in the folder cannot hold the
    // reader; only regular files are read.
    auto fd = files::open_checked(path, O_RDONLY | O_NONBLOCK, rule_of(scope, call));
    if (!fd) return open_failure("cannot read", path, fd.error());
    struct stat info {};
    if (::fstat(fd.value().get(), &info) != 0) return system_failure("cannot read", path, errno);
    if (!S_ISREG(info.st_mode)) return system_failure("cannot read", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    core::Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
      const ssize_t got = ::read(fd.value().get(), chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return system_failure("cannot read", path, errno);
      if (got == 0) break;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return Reply::raw(std::move(bytes));
  });
}

Reply write_file(const core::FsRuntimeScope& scope, const files::Sleeper& sleep, const PluginCall& call) {
  const auto* bytes = std::get_if<core::Bytes>(&call.request.payload);
  if (!bytes)
    return Reply::reject(CommandError{CommandErrorKind::invalid, "fs/write_file expects the bytes as a raw body"});
  const auto header = call.request.headers.find("path");
  const auto path = header == call.request.headers.end() ? std::nullopt : files::decode_path_header(header->second);
  if (!path) return Reply::reject(CommandError{CommandErrorKind::invalid, "missing or malformed path header"});
  if (auto refused = refusal(scope, call, {&*path})) return *refused;
  const auto exclusive = call.request.headers.find("exclusive");
  const bool create_only = exclusive != call.request.headers.end() && exclusive->second == "1";
  auto folder = files::open_checked_folder(*path, rule_of(scope, call));
  if (!folder) return open_failure("cannot write", *path, folder.error());
  const auto written = create_only ? files::atomic_write_new(folder.value(), *bytes, kWriteRetries, sleep)
                                   : files::atomic_write(folder.value(), *bytes, kWriteRetries, sleep);
  if (!written && !written.error().code) {
    return Reply::reject(
        CommandError{CommandErrorKind::other, "cannot write " + *path + ": " + written.error().message});
  }
  if (!written) return system_failure("cannot write", *path, written.error().code.value());
  return Reply::json(nullptr);
}

// Milliseconds since 1970 of the last write.
std::int64_t mtime_ms(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

// Opens the path itself (links followed) only to look at it.
Result<files::UniqueFd, std::error_code> open_to_inspect(const core::FsRuntimeScope& scope, const PluginCall& call,
                                                         const std::string& path) {
  return files::open_checked(path, O_PATH, rule_of(scope, call));
}

Reply stat_path(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  return with_path(scope, call, [&](const std::string& path) {
    auto fd = open_to_inspect(scope, call, path);
    if (!fd) return open_failure("cannot inspect", path, fd.error());
    struct stat info {};
    if (::fstat(fd.value().get(), &info) != 0) return system_failure("cannot inspect", path, errno);
    return Reply::json({{"size", static_cast<std::uint64_t>(info.st_size)},
                        {"mtimeMs", mtime_ms(info)},
                        {"isFile", S_ISREG(info.st_mode)},
                        {"isDirectory", S_ISDIR(info.st_mode)}});
  });
}

Reply read_dir(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  return with_path(scope, call, [&](const std::string& path) {
    auto fd = files::open_checked(path, O_RDONLY | O_DIRECTORY, rule_of(scope, call));
    if (!fd) return open_failure("cannot list", path, fd.error());
    const int own = ::dup(fd.value().get());
    DIR* folder = own < 0 ? nullptr : ::fdopendir(own);
    if (!folder) {
      const int failure = errno;
      if (own >= 0) ::close(own);
      return system_failure("cannot list", path, failure);
    }
    struct Entry {
      std::string name;
      bool file, directory;
    };
    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      // A name that is not UTF-8 cannot travel as JSON text, nor be asked for.
      if (name == "." || name == ".." || files::lossy_utf8(name) != name) continue;
      // Links are neither files nor folders here: what they lead to is
      // judged when they are used.
      struct stat info {};
      if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      entries.push_back({name, S_ISREG(info.st_mode), S_ISDIR(info.st_mode)});
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : entries) list.push_back({{"name", e.name}, {"isFile", e.file}, {"isDirectory", e.directory}});
    return Reply::json(std::move(list));
  });
}

Reply exists(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  return with_path(scope, call, [&](const std::string& path) {
    auto fd = open_to_inspect(scope, call, path);
    if (fd) return Reply::json(true);
    const auto& error = fd.error().code;
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return Reply::json(false);
    return open_failure("cannot inspect", path, fd.error());
  });
}

// Makes one folder inside its judged parent; an existing folder is fine
// when `existing_ok`.
Result<Done, std::error_code> make_one_folder(const files::PathRule& rule, const fs::path& path, bool existing_ok) {
  auto parent = files::open_checked_folder(path, rule);
  if (!parent) return parent.error();
  if (::mkdirat(parent.value().fd.get(), parent.value().name.c_str(), 0755) == 0) return Done{};
  const int failure = errno;
  struct stat info {};
  if (existing_ok && failure == EEXIST &&
      ::fstatat(parent.value().fd.get(), parent.value().name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode)) {
    return Done{};
  }
  return files::os_error(failure);
}

Reply make_folder(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  auto recursive = core::take<std::optional<bool>>(call.request, "recursive");
  if (!recursive) return Reply::reject(recursive.error().message);
  return with_path(scope, call, [&](const std::string& path) {
    const auto rule = rule_of(scope, call);
    // Each missing folder is made inside its parent as judged at that step,
    // from the top down.
    std::vector<fs::path> missing = {fs::path(path).lexically_normal()};
    if (recursive.value().value_or(false)) {
      struct stat info {};
      for (fs::path up = missing.back().parent_path();
           up != up.root_path() && ::stat(up.c_str(), &info) != 0 && errno == ENOENT; up = up.parent_path()) {
        missing.push_back(up);
      }
    }
    const bool existing_ok = recursive.value().value_or(false);
    // The missing folders above the one asked for (a first start's
    // ~/.config) lie outside the scope by nature; each may be made only as a
    // folder on the way down to it, and the folder asked for is judged by the
    // scope itself, through the folders really made.
    const fs::path& target = missing.front();
    const files::PathRule on_the_way = [&target](const fs::path& folder) {
      auto [end, inside] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
      return end == folder.end() && inside != target.end();
    };
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
      auto made = make_one_folder(folder + 1 == missing.rend() ? rule : on_the_way, *folder, existing_ok);
      if (!made) return open_failure("cannot make the folder", path, made.error());
    }
    return Reply::json(nullptr);
  });
}

Reply rename_path(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  auto from = core::take<std::string>(call.request, "from");
  if (!from) return Reply::reject(from.error().message);
  auto to = core::take<std::string>(call.request, "to");
  if (!to) return Reply::reject(to.error().message);
  if (auto refused = refusal(scope, call, {&from.value(), &to.value()})) return *refused;
  const auto rule = rule_of(scope, call);
  auto source = files::open_checked_folder(from.value(), rule);
  if (!source) return open_failure("cannot rename", from.value(), source.error());
  auto target = files::open_checked_folder(to.value(), rule);
  if (!target) return open_failure("cannot rename", to.value(), target.error());
  // Held under the target's write lock, so it cannot land in the middle of
  // an atomic write of the same file.
  int failure = 0;
  files::with_write_lock(target.value().target(), [&] {
    if (::renameat(source.value().fd.get(), source.value().name.c_str(), target.value().fd.get(),
                   target.value().name.c_str()) != 0) {
      failure = errno;
    }
  });
  if (failure != 0) return system_failure("cannot rename", from.value(), failure);
  return Reply::json(nullptr);
}

Reply remove_path(const core::FsRuntimeScope& scope, const files::Sleeper&, const PluginCall& call) {
  return with_path(scope, call, [&](const std::string& path) {
    auto folder = files::open_checked_folder(path, rule_of(scope, call));
    if (!folder) return open_failure("cannot remove", path, folder.error());
    const int fd = folder.value().fd.get();
    const char* name = folder.value().name.c_str();
    // A link is removed itself, never what it leads to; a folder only when
    // it is empty.
    struct stat info {};
    if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return system_failure("cannot remove", path, errno);
    if (::unlinkat(fd, name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0) {
      return system_failure("cannot remove", path, errno);
    }
    return Reply::json(nullptr);
  });
}

}  // namespace

void publish_fs_operations(core::PluginOperations& operations, const std::shared_ptr<const core::FsRuntimeScope>& scope,
                           const files::Sleeper& sleep) {
  const std::pair<const char*, Body> bodies[] = {
      {"read_file", read_file}, {"write_file", write_file}, {"stat", stat_path},     {"read_dir", read_dir},
      {"exists", exists},       {"mkdir", make_folder},     {"rename", rename_path}, {"remove", remove_path},
  };
  for (const auto& [name, body] : bodies) {
    operations.add("fs", name, {core::Runs::task, [scope, sleep, body = body](const PluginCall& call) {
                                  return body(*scope, sleep, call);
                                }});
  }
}

ShellResult FileSystemPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  publish_fs_operations(app.plugin_operations(), scope_);
  return Done{};
}

}  // namespace marrowlace::shell
