/*
 * Converts the model's square float output into a byte mask of the picture's size, and serialises
 * that mask. Values are cleaned, stretched and resampled as floats and rounded to bytes once, at
 * the end.
 */
#include "models/subject_answer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "models/resample.h"

namespace marrowlace::models {

namespace {

// Lowest byte first, whatever the machine's own order: 300 becomes 44, 1, 0, 0.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

SubjectMask subject_mask_from_output(std::span<const float> output, std::size_t side, std::uint32_t width,
                                     std::uint32_t height) {
  std::vector<float> values(output.begin(), output.end());
  for (auto& v : values) {
    // Must come before the minimum and maximum are taken, as a NaN would upset the comparisons and
    // an infinity the range.
    if (!std::isfinite(v)) v = 0;
  }
  const auto [lowest, highest] = std::ranges::minmax_element(values);
  const float min = lowest == values.end() ? 0.0F : *lowest;
  const float max = highest == values.end() ? 0.0F : *highest;
  const float range = max - min;
  // Below this spread the division would blow up noise or divide by zero.
  constexpr float kFlat = 0.000001F;
  for (auto& v : values) v = range > kFlat ? (v - min) / range : std::clamp(v, 0.0F, 1.0F);

  const auto resampled = resample_plane(values, 1, side, side, width, height);
  SubjectMask mask{{}, width, height, std::clamp(min, 0.0F, 1.0F), std::clamp(max, 0.0F, 1.0F)};
  mask.mask.reserve(resampled.size());
  for (const float v : resampled) {
    // Clamped before the cast so that a value outside 0 … 1 cannot wrap; 0.25 gives 63.75, hence
    // 64.
    const float level = std::round(std::clamp(v, 0.0F, 1.0F) * 255.0F);
    mask.mask.push_back(static_cast<std::uint8_t>(std::clamp(level, 0.0F, 255.0F)));
  }
  return mask;
}

std::vector<std::uint8_t> write_subject_answer(const SubjectMask& mask) {
  std::vector<std::uint8_t> out{'V', 'Q', 'M', '1'};
  out.reserve(20 + mask.mask.size());
  put_u32(out, mask.width);
  put_u32(out, mask.height);
  put_u32(out, std::bit_cast<std::uint32_t>(mask.raw_min));
  put_u32(out, std::bit_cast<std::uint32_t>(mask.raw_max));
  out.insert(out.end(), mask.mask.begin(), mask.mask.end());
  return out;
}

}  // namespace marrowlace::models
