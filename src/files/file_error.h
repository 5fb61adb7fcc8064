#pragma once
// The rejection of every native file command, and the mapping of
// operating-system errors onto the four failure kinds the interface shows.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.h"

namespace marrowlace::files {

// Values 0 to 3 say what went wrong on the disk; 4 to 8 are refusals by the
// file commands' own rules. The stored values are part of the contract.
enum class FileErrorKindOrPolicy : std::uint8_t {
  diskFull = 0,
  locationGone = 1,
  noPermission = 2,
  other = 3,
  forbidden = 4,
  invalid = 5,
  wrongExtension = 6,
  exists = 7,
  limitReached = 8,
};

using FileError = Error<FileErrorKindOrPolicy>;
template <typename T>
using FileResult = Result<T, FileErrorKindOrPolicy>;

std::string_view kind_name(FileErrorKindOrPolicy kind);

// {"kind": ..., "message": ...}: exactly these two keys, in this order.
nlohmann::ordered_json to_json(const FileError& error);

FileError file_error(FileErrorKindOrPolicy kind, std::string message);

// An error of the file system layer: an operating-system code, or one this
// program made (empty code, own message).
using IoError = Error<std::error_code>;
using IoResult = Result<Done, std::error_code>;

IoError os_error(int errno_value);
IoError own_io_error(std::string message);

// diskFull, locationGone, noPermission or other.
FileErrorKindOrPolicy classify_io_error(const std::error_code& code);

// kind from classify_io_error; message "<system text> (os error N)", or the
// program's own message.
FileError file_error_from(const IoError& error);

}  // namespace marrowlace::files
