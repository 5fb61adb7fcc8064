#pragma once
// The native side's small JSON records in the local-data folder
// (file-access.json, charts-folder.json).

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "files/atomic_writer.h"
#include "files/files_context.h"

namespace marrowlace::files {

// The record's JSON value; nothing when the file is missing, unreadable or
// not JSON (white space may follow the value, nothing else).
std::optional<nlohmann::json> read_record(const FilePlaces& places, std::string_view name);

// Writes the value compact, through the atomic writer; creates the
// local-data folder when it is missing. Text that is not UTF-8 is stored
// with U+FFFD in its place.
IoResult write_record(const FilePlaces& places, std::string_view name, const nlohmann::json& value,
                      const Sleeper& sleep);

}  // namespace marrowlace::files
