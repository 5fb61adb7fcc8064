#pragma once
// The answer of the AI picture commands, sent as raw bytes: "VQI1", then
// width, height and channels as little-endian unsigned 32-bit values, the
// score as a little-endian 32-bit float, then width × height × channels
// pixel bytes row by row (1 channel: a mask; 4: RGBA). Nothing follows.

#include <cstdint>
#include <span>
#include <vector>

namespace marrowlace::ai {

// Writes the header and copies the pixels; the callers pass exactly
// width × height × channels of them.
std::vector<std::uint8_t> write_ai_answer(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                          float score, std::span<const std::uint8_t> pixels);

}  // namespace marrowlace::ai
