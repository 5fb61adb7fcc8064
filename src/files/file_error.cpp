/*
 * Carries errors from the operating system to the JSON that the interface receives. An error code
 * is first sorted into a kind, then joined with its system text, and the kind is written out by
 * name. Errors made by the program itself carry an empty code and keep their own message.
 */
#include "files/file_error.h"

#include <cerrno>

namespace marrowlace::files {

// Works on the stored number because a kind may come from either enum. The two share no values,
// and an overlap would not compile here as a duplicate case. FileFailure::other reaches the
// default.
std::string_view kind_name(FileErrorKind kind) {
  switch (kind.value()) {
    case static_cast<std::uint8_t>(FileFailure::diskFull):
      return "diskFull";
    case static_cast<std::uint8_t>(FileFailure::locationGone):
      return "locationGone";
    case static_cast<std::uint8_t>(FileFailure::noPermission):
      return "noPermission";
    case static_cast<std::uint8_t>(FileFailure::nameTooLong):
      return "nameTooLong";
    case static_cast<std::uint8_t>(FileFailure::notAFile):
      return "notAFile";
    case static_cast<std::uint8_t>(FileRefusal::forbidden):
      return "forbidden";
    case static_cast<std::uint8_t>(FileRefusal::invalid):
      return "invalid";
    case static_cast<std::uint8_t>(FileRefusal::wrongExtension):
      return "wrongExtension";
    case static_cast<std::uint8_t>(FileRefusal::exists):
      return "exists";
    case static_cast<std::uint8_t>(FileRefusal::limitReached):
      return "limitReached";
    default:
      return "other";
  }
}

nlohmann::ordered_json to_json(const FileError& error) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["kind"] = kind_name(error.code);
  json["message"] = error.message;
  return json;
}

FileError file_error(FileErrorKind kind, std::string message) { return FileError{kind, std::move(message)}; }

// The caller has to pass errno before another call can change it. A value of 0 would later be
// taken for the program's own error.
IoError os_error(int errno_value) { return IoError{std::error_code(errno_value, std::system_category()), {}}; }

IoError own_io_error(std::string message) { return IoError{std::error_code(), std::move(message)}; }

FileFailure classify_io_error(const std::error_code& code) {
  // Numbers are errno values only in these two categories; elsewhere the same number could mean
  // something else.
  if (code.category() != std::system_category() && code.category() != std::generic_category()) {
    return FileFailure::other;
  }
  switch (code.value()) {
    case ENOSPC:
    // A used-up quota is shown like a full disk.
    case EDQUOT:
      return FileFailure::diskFull;
    // Not found (the file, or a folder on its path), and the removable or
    // network medium that is no longer there.
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
      return FileFailure::locationGone;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileFailure::noPermission;
    case ENAMETOOLONG:
      return FileFailure::nameTooLong;
    case EISDIR:
      return FileFailure::notAFile;
    default:
      return FileFailure::other;
  }
}

FileErrorKind kind_of_io_error(const std::error_code& code) {
  // Tested first because the table below has no entry for EEXIST and would answer other.
  if (code == std::errc::file_exists) return FileRefusal::exists;
  return classify_io_error(code);
}

FileError file_error_from(const IoError& error) {
  // A code of 0 tests as false, which marks the program's own errors. With a code, the message is
  // built from the system text: on Linux ENOSPC gives diskFull and "No space left on device (os
  // error 28)".
  if (!error.code) return file_error(FileFailure::other, error.message);
  return file_error(kind_of_io_error(error.code),
                    error.code.message() + " (os error " + std::to_string(error.code.value()) + ")");
}

}  // namespace marrowlace::files
