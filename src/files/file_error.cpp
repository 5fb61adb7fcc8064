#include "files/file_error.h"

#include <cerrno>

namespace marrowlace::files {

std::string_view kind_name(FileErrorKindOrPolicy kind) {
  switch (kind) {
    case FileErrorKindOrPolicy::diskFull:
      return "diskFull";
    case FileErrorKindOrPolicy::locationGone:
      return "locationGone";
    case FileErrorKindOrPolicy::noPermission:
      return "noPermission";
    case FileErrorKindOrPolicy::other:
      return "other";
    case FileErrorKindOrPolicy::forbidden:
      return "forbidden";
    case FileErrorKindOrPolicy::invalid:
      return "invalid";
    case FileErrorKindOrPolicy::wrongExtension:
      return "wrongExtension";
    case FileErrorKindOrPolicy::exists:
      return "exists";
    case FileErrorKindOrPolicy::limitReached:
      return "limitReached";
  }
  return "other";
}

nlohmann::ordered_json to_json(const FileError& error) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["kind"] = kind_name(error.code);
  json["message"] = error.message;
  return json;
}

FileError file_error(FileErrorKindOrPolicy kind, std::string message) { return FileError{kind, std::move(message)}; }

IoError os_error(int errno_value) { return IoError{std::error_code(errno_value, std::system_category()), {}}; }

IoError own_io_error(std::string message) { return IoError{std::error_code(), std::move(message)}; }

FileErrorKindOrPolicy classify_io_error(const std::error_code& code) {
  if (code.category() != std::system_category() && code.category() != std::generic_category()) {
    return FileErrorKindOrPolicy::other;
  }
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT:
      return FileErrorKindOrPolicy::diskFull;
    // Not found, and the removable or network medium that is no longer there.
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
      return FileErrorKindOrPolicy::locationGone;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileErrorKindOrPolicy::noPermission;
    default:
      return FileErrorKindOrPolicy::other;
  }
}

FileError file_error_from(const IoError& error) {
  if (!error.code) return file_error(FileErrorKindOrPolicy::other, error.message);
  return file_error(classify_io_error(error.code),
                    error.code.message() + " (os error " + std::to_string(error.code.value()) + ")");
}

}  // namespace marrowlace::files
