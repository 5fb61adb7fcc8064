#pragma once
// The rejection of every native file command, and the one table that turns
// operating-system errors into the kinds the interface shows. The file
// commands and the file-system plugin both answer with these kinds.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.h"

namespace marrowlace::files {

// What went wrong on the disk, read from the operating system's error. The
// stored values are part of the contract (values 4 to 8 belong to
// FileRefusal).
enum class FileFailure : std::uint8_t {
  diskFull = 0,
  locationGone = 1,  // the file, a folder on its path or its drive is not there
  noPermission = 2,
  other = 3,
  nameTooLong = 9,  // a name over the file system's limit (255 bytes)
  notAFile = 10,    // a folder (or another non-file) stands where a file was asked for
};

// A refusal by the file commands' own rules.
enum class FileRefusal : std::uint8_t {
  forbidden = 4,  // the path is not one the interface may use
  invalid = 5,
  wrongExtension = 6,
  exists = 7,
  limitReached = 8,
};

// The kind a rejection carries: one failure or one refusal.
class FileErrorKind {
 public:
  constexpr FileErrorKind(FileFailure failure) : value_(static_cast<std::uint8_t>(failure)) {}  // NOLINT
  constexpr FileErrorKind(FileRefusal refusal) : value_(static_cast<std::uint8_t>(refusal)) {}  // NOLINT

  constexpr std::uint8_t value() const { return value_; }
  constexpr bool is_refusal() const { return value_ >= 4 && value_ <= 8; }
  constexpr bool operator==(const FileErrorKind&) const = default;

 private:
  std::uint8_t value_;
};

using FileError = Error<FileErrorKind>;
template <typename T>
using FileResult = Result<T, FileErrorKind>;

// The name the JSON carries ("diskFull", "forbidden", ...).
std::string_view kind_name(FileErrorKind kind);

// {"kind": ..., "message": ...}: exactly these two keys, in this order.
nlohmann::ordered_json to_json(const FileError& error);

FileError file_error(FileErrorKind kind, std::string message);

// An error of the file system layer: an operating-system code, or one this
// program made (empty code, own message).
using IoError = Error<std::error_code>;
using IoResult = Result<Done, std::error_code>;

IoError os_error(int errno_value);
IoError own_io_error(std::string message);

// The failure kind of an operating-system error; `other` for any code of
// another category.
FileFailure classify_io_error(const std::error_code& code);

// The kind a file command answers for an operating-system error: the
// failure kind, except that an already-exists error is the refusal `exists`.
FileErrorKind kind_of_io_error(const std::error_code& code);

// kind from kind_of_io_error; message "<system text> (os error N)", or the
// program's own message with kind other.
FileError file_error_from(const IoError& error);

}  // namespace marrowlace::files
