#pragma once
// The offline voice model archive handed to the interface's recogniser:
// read afresh on every call from the folder "voice" of the resources, and
// answered only when its length and its SHA-256 digest are the manifest's.
// Nothing is cached and nothing is logged, so a repaired installation works
// on the next call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "models/manifests.h"
#include "models/model_error.h"

namespace marrowlace::voice_model {

using Bytes = std::vector<std::uint8_t>;

// The three refusals; their texts are what the interface reads.
enum class Fault { missing, damaged, failed };

std::string_view fault_text(Fault fault);

using Digest = std::function<std::string(std::span<const std::uint8_t>)>;

// The archive named by `model` inside `resources`/voice. The read takes at
// most `model.bytes` + 1 bytes, so a file that grows is "damaged" without
// being read whole; a length that differs is "damaged" before `digest` runs.
Result<Bytes, Fault> read_voice_model(const models::ModelResult<std::filesystem::path>& resources,
                                      const models::voice_model::ModelFile& model, const Digest& digest);

}  // namespace marrowlace::voice_model
