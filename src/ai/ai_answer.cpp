/*
 * Lays out a 20-byte header field by field and puts the pixels right behind it.
 */
#include "ai/ai_answer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace marrowlace::ai {

namespace {

void put_u32(std::uint8_t* at, std::uint32_t value) {
  // Shifting out the lowest byte first gives little-endian order on any host: 260 is written as 4,
  // 1, 0, 0.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> write_ai_answer(std::uint32_t width, std::uint32_t height, std::uint32_t channels,
                                          float score, std::span<const std::uint8_t> pixels) {
  std::vector<std::uint8_t> answer(20 + pixels.size());
  std::memcpy(answer.data(), "VQI1", 4);
  put_u32(answer.data() + 4, width);
  put_u32(answer.data() + 8, height);
  put_u32(answer.data() + 12, channels);
  put_u32(answer.data() + 16, std::bit_cast<std::uint32_t>(score));
  std::ranges::copy(pixels, answer.begin() + 20);
  return answer;
}

}  // namespace marrowlace::ai
