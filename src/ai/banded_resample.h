#pragma once
// Resampling a picture's planes to a model frame straight from its bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "ai/select_input.h"
#include "models/resample.h"

namespace marrowlace::ai {

// `Planes` planes of width × height source values, resampled to `frame` as
// `resample_plane` would (the same sums in the same order), worked in bands
// of rows so that no full-size float copy of the source is made.
// `source(y)` gives the reader of source row y, whose `(x, values)` sets
// the `Planes` values of one position of that row.
// The answer holds the planes one after another at the frame's size.
template <std::size_t Planes, typename Source>
std::vector<float> resample_banded(std::size_t width, std::size_t height, ModelFrame frame, const Source& source) {
  const auto columns = models::resample_taps(width, frame.width);
  const auto rows = models::resample_taps(height, frame.height);
  const std::size_t plane = std::size_t{frame.width} * frame.height;
  std::vector<float> planes(Planes * plane);
  // The horizontal pass of one band's source rows, `Planes` planes of
  // `band_rows` rows each, reused band after band.
  std::vector<float> across;
  constexpr std::size_t kBand = 32;
  for (std::size_t r0 = 0; r0 < frame.height; r0 += kBand) {
    const std::size_t r1 = std::min<std::size_t>(r0 + kBand, frame.height);
    const std::size_t first = rows[r0].first;
    std::size_t end = first;
    for (std::size_t r = r0; r < r1; ++r) end = std::max(end, rows[r].first + rows[r].weights.size());
    const std::size_t band_rows = end - first;
    across.resize(Planes * band_rows * frame.width);
    for (std::size_t y = first; y < end; ++y) {
      const auto row = source(y);
      for (std::size_t x = 0; x < frame.width; ++x) {
        const models::Taps& tap = columns[x];
        std::array<float, Planes> sums{};
        std::array<float, Planes> values{};
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
          row(tap.first + k, values);
          for (std::size_t p = 0; p < Planes; ++p) sums[p] += values[p] * tap.weights[k];
        }
        for (std::size_t p = 0; p < Planes; ++p) across[(p * band_rows + y - first) * frame.width + x] = sums[p];
      }
    }
    for (std::size_t p = 0; p < Planes; ++p) {
      for (std::size_t r = r0; r < r1; ++r) {
        const models::Taps& tap = rows[r];
        float* to = planes.data() + p * plane + r * frame.width;
        for (std::size_t x = 0; x < frame.width; ++x) {
          float sum = 0;
          for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            sum += across[(p * band_rows + tap.first + k - first) * frame.width + x] * tap.weights[k];
          }
          to[x] = sum;
        }
      }
    }
  }
  return planes;
}

}  // namespace marrowlace::ai
