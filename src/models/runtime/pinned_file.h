#pragma once
// Reading a model file (or the runtime library) whole, with a size cap and a
// SHA-256 pin. The read is bounded by the cap on the descriptor that was
// opened: a file that grows, or lies about its size, can never make the
// reader take more than cap + 1 bytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_error.h"

namespace marrowlace::models {

using Bytes = std::vector<std::uint8_t>;

// Size caps per family, in bytes; a file of exactly the cap is accepted.
inline constexpr std::uint64_t kRuntimeLibraryCap = 134'217'728;  // 128 MiB
inline constexpr std::uint64_t kSubjectModelCap = 268'435'456;    // 256 MiB
inline constexpr std::uint64_t kAiModelCap = 268'435'456;         // 256 MiB
inline constexpr std::uint64_t kOcrModelCap = 67'108'864;         // 64 MiB
inline constexpr std::uint64_t kFaceModelCap = 16'777'216;        // 16 MiB

// SHA-256 of the bytes as 64 lower-case hexadecimal characters (empty if
// the digest could not be made, which matches no pin).
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// A pin matches when it has the digest's length and equals it ignoring ASCII
// letter case.
bool digest_matches(std::string_view digest, std::string_view pin);

// Reads at most `limit` bytes of the file into `out`; answers 0, or the
// errno of the open or of a read (ENOENT or ENOTDIR: nothing lies there).
// A FIFO in the file's place never holds the caller at open.
int read_file_bounded(const std::filesystem::path& path, std::uint64_t limit, Bytes& out);

// The file's bytes, or an "unavailable" error whose message begins with the
// file's name: "{name} is missing", "{name} is larger than expected",
// "{name} could not be read: {reason}", "{name} failed its checksum".
ModelResult<Bytes> read_pinned_model(const std::filesystem::path& path, std::string_view pin, std::uint64_t cap);

}  // namespace marrowlace::models
