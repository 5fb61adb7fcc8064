/*
 * Resamples planes one axis at a time. For each axis a list of taps is built from the two sizes
 * alone, saying which source positions each target position reads and with what weights. Every
 * plane is then run through the column taps into a scratch buffer, and from there through the row
 * taps into the result.
 */
#include "models/resample.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace marrowlace::models {

namespace {

// Each weight is the share of the target cell that a source cell covers. From 3 to 2 the scale is
// 1.5, so cell 0 spans 0 to 1.5 and gets 1 / 1.5 and 0.5 / 1.5, or 2/3 and 1/3.
Taps area_taps(std::size_t j, double scale, std::size_t source) {
  const double lo = static_cast<double>(j) * scale;
  const double hi = static_cast<double>(j + 1) * scale;
  Taps taps;
  taps.first = static_cast<std::size_t>(std::floor(lo));
  // The upper bound stops rounding from reaching past the source; the lower one keeps at least one
  // tap.
  const std::size_t end = std::max(std::min(static_cast<std::size_t>(std::ceil(hi)), source), taps.first + 1);
  for (std::size_t i = taps.first; i < end; ++i) {
    const double overlap = std::min(hi, static_cast<double>(i + 1)) - std::max(lo, static_cast<double>(i));
    taps.weights.push_back(static_cast<float>(std::max(overlap, 0.0) / scale));
  }
  return taps;
}

// Maps pixel centres: from 2 to 4, position 1 lands on 1.5 * 0.5 - 0.5 = 0.25 and gets weights
// 0.75 and 0.25. Needs a source of at least 1, or `source - 1` wraps.
Taps bilinear_taps(std::size_t j, double scale, std::size_t source) {
  const double x = std::clamp((static_cast<double>(j) + 0.5) * scale - 0.5, 0.0, static_cast<double>(source - 1));
  const double h = std::floor(x);
  const auto t = static_cast<float>(x - h);
  const auto first = static_cast<std::size_t>(h);
  // The second tap is left out at the last position, where it would lie outside the source.
  if (first + 1 < source && t > 0) return {first, {1 - t, t}};
  return {first, {1.0F}};
}

}  // namespace

std::vector<Taps> resample_taps(std::size_t source, std::size_t target) {
  if (source < 1 || target < 1) throw std::logic_error("resample sizes must be positive");
  const double scale = static_cast<double>(source) / static_cast<double>(target);
  std::vector<Taps> taps;
  taps.reserve(target);
  // Equal sizes take the bilinear way, where each position falls on its own centre with the single
  // weight 1.
  for (std::size_t j = 0; j < target; ++j)
    taps.push_back(target < source ? area_taps(j, scale, source) : bilinear_taps(j, scale, source));
  return taps;
}

std::vector<float> resample_plane(std::span<const float> planes, std::size_t count, std::size_t source_width,
                                  std::size_t source_height, std::size_t target_width, std::size_t target_height) {
  const std::size_t width = source_width, height = source_height;
  if (width < 1 || height < 1 || target_width < 1 || target_height < 1)
    throw std::logic_error("resample sizes must be positive");
  if (planes.size() != count * width * height) throw std::logic_error("plane buffer does not match its size");
  const auto columns = resample_taps(width, target_width);
  const auto rows = resample_taps(height, target_height);
  // Source height by target width; each plane overwrites it in full, so one buffer serves all.
  std::vector<float> across(height * target_width);
  std::vector<float> out(count * target_width * target_height);
  for (std::size_t p = 0; p < count; ++p) {
    const float* source = planes.data() + p * width * height;
    for (std::size_t r = 0; r < height; ++r) {
      const float* row = source + r * width;
      for (std::size_t c = 0; c < target_width; ++c) {
        float sum = 0;
        const auto& tap = columns[c];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) sum += row[tap.first + k] * tap.weights[k];
        across[r * target_width + c] = sum;
      }
    }
    float* target = out.data() + p * target_width * target_height;
    // These taps pick rows of `across`, hence the stride of `target_width`.
    for (std::size_t r = 0; r < target_height; ++r) {
      const auto& tap = rows[r];
      for (std::size_t c = 0; c < target_width; ++c) {
        float sum = 0;
        for (std::size_t k = 0; k < tap.weights.size(); ++k)
          sum += across[(tap.first + k) * target_width + c] * tap.weights[k];
        target[r * target_width + c] = sum;
      }
    }
  }
  return out;
}

}  // namespace marrowlace::models
