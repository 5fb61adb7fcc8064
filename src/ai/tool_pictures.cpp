/*
 * Turns pictures into the inputs of the removal, upscaling and outlining models and turns the
 * models' outputs back into bytes at picture size. Removal and outlining shrink the picture to a
 * frame, mirror-pad it to the size the model takes, and later read only the frame's top-left part
 * of the output before resampling it back. The frame from the prepare step, and for outlining the
 * padded size too, therefore has to be handed unchanged to the matching finish step. Sizes that do
 * not fit together throw std::logic_error, and output values that are not finite never reach a
 * byte.
 */
#include "ai/tool_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "ai/banded_resample.h"
#include "models/resample.h"

namespace marrowlace::ai {

namespace {

// The lowest mask byte that counts as marked. Counting, the model's mask and the composite share
// it, so they agree on which picture pixels are to be replaced.
constexpr std::uint8_t kMarked = 128;

// Rounded to the nearest integer, halves away from zero, then limited to a
// byte; for finite values.
std::uint8_t to_byte(float value) { return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0F, 255.0F)); }

// Integer division drops the remainder: 683 becomes 698 ÷ 16 = 43, times 16 = 688, while 688 stays
// as it is.
std::uint32_t round_up_16(std::uint32_t side) { return (side + 15) / 16 * 16; }

// `to` receives, plane after plane, each of the `count` frame-sized planes
// of `planes` mirror-padded to `padded`, each value passed through `value`.
template <typename Value>
void mirror_pad(std::span<const float> planes, std::size_t count, ModelFrame frame, ModelFrame padded, float* to,
                Value value) {
  // The column order is the same for each row, so it is worked out once. `to` is a bare pointer,
  // so the caller has to size its buffer for `count` padded planes beforehand.
  std::vector<std::size_t> columns(padded.width);
  for (std::size_t j = 0; j < padded.width; ++j) columns[j] = mirror_index(j, frame.width);
  const std::size_t plane = std::size_t{frame.width} * frame.height;
  for (std::size_t p = 0; p < count; ++p) {
    for (std::size_t i = 0; i < padded.height; ++i) {
      const float* row = planes.data() + p * plane + mirror_index(i, frame.height) * frame.width;
      for (std::size_t j = 0; j < padded.width; ++j) *to++ = value(row[columns[j]]);
    }
  }
}

}  // namespace

// Reflects with the edge value repeated: for n = 3 the indices run 0, 1, 2, 2, 1, 0, 0, 1 and so
// on. The remainder lets the padding be many times longer than the frame, as for a frame one row
// high. n must not be 0.
std::size_t mirror_index(std::size_t k, std::size_t n) {
  const std::size_t r = k % (2 * n);
  return r < n ? r : 2 * n - 1 - r;
}

// Only shrinks; a picture within the limit keeps its size. With limit 512, 1024 × 683 becomes 512
// × 342, since 341.5 rounds up.
ModelFrame reduced_frame(std::uint32_t width, std::uint32_t height, std::uint32_t limit) {
  if (std::max(width, height) <= limit) return {width, height};
  const double scale = static_cast<double>(limit) / std::max(width, height);
  const auto side = [&](std::uint32_t s) {
    // The lower limit keeps the short side of a very long picture from rounding to 0, which would
    // leave nothing to resample or mirror.
    return static_cast<std::uint32_t>(std::clamp(std::floor(s * scale + 0.5), 1.0, static_cast<double>(limit)));
  };
  return {side(width), side(height)};
}

RemoveInput prepare_remove_input(std::span<const std::uint8_t> rgba, std::span<const std::uint8_t> mask,
                                 std::uint32_t width, std::uint32_t height) {
  require_rgba_size(rgba, width, height);
  if (mask.size() != std::size_t{width} * height) throw std::logic_error("mask does not match its picture");
  RemoveInput input;
  input.frame = reduced_frame(width, height, kRemoveSide);
  input.marked = static_cast<std::size_t>(std::ranges::count_if(mask, [](std::uint8_t m) { return m >= kMarked; }));
  // With nothing marked, `picture` and `mask` stay empty, so a caller has to look at `marked`
  // before running the model.
  if (input.marked == 0) return input;
  const ModelFrame model{kRemoveSide, kRemoveSide};

  const auto planes = resampled_planes_over_white(rgba, width, height, input.frame);
  input.picture.resize(3 * kRemovePlane);
  mirror_pad(planes, 3, input.frame, model, input.picture.data(), [](float v) { return v / 255.0F; });

  // Each mask byte becomes 0 or 1 before resampling, so the result is the weighted share of marked
  // pixels and not an average of mask bytes: 100 and 200 in equal parts count as 0 and 1 and give
  // 0.5, which the threshold below still marks.
  const auto reduced = resample_banded<1>(width, height, input.frame, [&](std::size_t y) {
    return [marks = mask.data() + y * width](std::size_t x, std::array<float, 1>& value) {
      value[0] = marks[x] >= kMarked ? 1.0F : 0.0F;
    };
  });
  input.mask.resize(kRemovePlane);
  // A value that is not a number fails the comparison and gives 0.
  mirror_pad(reduced, 1, input.frame, model, input.mask.data(), [](float v) { return v >= 0.5F ? 1.0F : 0.0F; });
  return input;
}

std::vector<std::uint8_t> composite_removal(std::span<const float> output, std::span<const std::uint8_t> rgba,
                                            std::span<const std::uint8_t> mask, std::uint32_t width,
                                            std::uint32_t height, ModelFrame frame) {
  require_rgba_size(rgba, width, height);
  // The frame limits matter as much as the sizes: the loops index `output` by frame rows and
  // columns, and a larger frame would read into the next row or plane.
  if (output.size() != 3 * kRemovePlane || mask.size() != std::size_t{width} * height || frame.width > kRemoveSide ||
      frame.height > kRemoveSide) {
    throw std::logic_error("removal output does not match its picture");
  }
  // `resample_plane` of the frame back to w × h, its vertical pass worked
  // only at the marked pixels: the unmarked ones keep their bytes anyway.
  const auto columns = models::resample_taps(frame.width, width);
  const auto rows = models::resample_taps(frame.height, height);
  // Holds the horizontal pass: for each plane, frame.height rows already at the picture's full
  // width.
  std::vector<float> across(std::size_t{3} * frame.height * width);
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t r = 0; r < frame.height; ++r) {
      // Model rows are kRemoveSide apart whatever the frame's width, so the mirrored padding to
      // the right and below is never read.
      const float* row = output.data() + p * kRemovePlane + r * kRemoveSide;
      float* to = across.data() + (p * frame.height + r) * width;
      for (std::size_t c = 0; c < width; ++c) {
        const models::Taps& tap = columns[c];
        float sum = 0;
        for (std::size_t k = 0; k < tap.weights.size(); ++k) sum += row[tap.first + k] * tap.weights[k];
        to[c] = sum;
      }
    }
  }
  std::vector<std::uint8_t> pixels(rgba.begin(), rgba.end());
  for (std::size_t y = 0; y < height; ++y) {
    const models::Taps& tap = rows[y];
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t i = y * width + x;
      // Skipped pixels keep all four bytes from the copy above. Marked ones change only in colour,
      // their alpha stays.
      if (mask[i] < kMarked) continue;
      for (std::size_t p = 0; p < 3; ++p) {
        float sum = 0;
        for (std::size_t k = 0; k < tap.weights.size(); ++k)
          sum += across[(p * frame.height + tap.first + k) * width + x] * tap.weights[k];
        // A sum that is not finite leaves the picture's own byte in place.
        if (std::isfinite(sum)) pixels[i * 4 + p] = to_byte(std::clamp(sum, 0.0F, 255.0F));
      }
    }
  }
  return pixels;
}

// Gives three planes one after another, scaled to 0 to 1, at the picture's own size without
// padding.
std::vector<float> upscale_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  auto planes = rgba_planes_over_white(rgba, width, height);
  for (float& v : planes) v /= 255.0F;
  return planes;
}

std::vector<std::uint8_t> finish_upscale(std::span<const float> output, std::span<const std::uint8_t> rgba,
                                         std::uint32_t width, std::uint32_t height) {
  require_rgba_size(rgba, width, height);
  const std::size_t pixels = std::size_t{width} * height;
  // Four times the width by four times the height is 16 values for each picture pixel.
  const std::size_t plane = 16 * pixels;
  if (output.size() != 3 * plane) throw std::logic_error("upscale output does not match its picture");
  std::vector<float> alpha(pixels);
  for (std::size_t i = 0; i < pixels; ++i) alpha[i] = rgba[i * 4 + 3];
  // The model returns only colour, so the alpha channel is enlarged here from the picture itself.
  const auto enlarged =
      models::resample_plane(alpha, 1, width, height, std::size_t{4} * width, std::size_t{4} * height);
  std::vector<std::uint8_t> answer(plane * 4);
  for (std::size_t i = 0; i < plane; ++i) {
    for (std::size_t p = 0; p < 3; ++p) {
      const float v = output[p * plane + i];
      // The test for finite values has to come first: clamp passes on a value that is not a
      // number, and converting that to a byte is undefined. Otherwise 0.5 becomes 127.5 and rounds
      // to 128.
      answer[i * 4 + p] = std::isfinite(v) ? to_byte(std::clamp(v, 0.0F, 1.0F) * 255.0F) : 0;
    }
    answer[i * 4 + 3] = to_byte(enlarged[i]);
  }
  return answer;
}

OutlineInput prepare_outline_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  // The planes go in as B, G, R, each less its mean.
  constexpr std::size_t kSource[3] = {2, 1, 0};
  constexpr float kMean[3] = {104.007F, 116.669F, 122.679F};
  OutlineInput input;
  input.frame = reduced_frame(width, height, kOutlineSide);
  // Both sides become multiples of 16: a 1024 × 683 frame is padded to 1024 × 688.
  input.padded = {round_up_16(input.frame.width), round_up_16(input.frame.height)};
  const auto planes = resampled_planes_over_white(rgba, width, height, input.frame);
  const std::size_t plane = std::size_t{input.frame.width} * input.frame.height;
  const std::size_t padded = std::size_t{input.padded.width} * input.padded.height;
  input.values.resize(3 * padded);
  for (std::size_t q = 0; q < 3; ++q) {
    // One plane at a time, because each has its own mean. The first output plane takes plane 2,
    // blue, less 104.007, so white becomes 150.993.
    mirror_pad(std::span(planes).subspan(kSource[q] * plane, plane), 1, input.frame, input.padded,
               input.values.data() + q * padded, [&](float v) { return v - kMean[q]; });
  }
  return input;
}

std::vector<std::uint8_t> finish_outline(std::span<const float> output, ModelFrame padded, ModelFrame frame,
                                         std::uint32_t width, std::uint32_t height) {
  if (output.size() != std::size_t{padded.width} * padded.height || frame.width > padded.width ||
      frame.height > padded.height) {
    throw std::logic_error("outline output does not match its picture");
  }
  std::vector<float> edges(std::size_t{frame.width} * frame.height);
  for (std::size_t r = 0; r < frame.height; ++r) {
    for (std::size_t c = 0; c < frame.width; ++c) {
      // Rows in `output` are padded.width apart while `edges` is packed at the frame's width,
      // which cuts the padding off.
      const float v = output[r * padded.width + c];
      // Replaced before resampling, since one value that is not a number would spread to each
      // pixel whose weighted sum includes it.
      edges[r * frame.width + c] = std::isfinite(v) ? std::clamp(v, 0.0F, 1.0F) : 0.0F;
    }
  }
  const auto resampled = models::resample_plane(edges, 1, frame.width, frame.height, width, height);
  std::vector<std::uint8_t> mask(resampled.size());
  // Edge strength 0 to 1 becomes a byte from 0 to 255 only after resampling, so the values are
  // rounded once.
  std::ranges::transform(resampled, mask.begin(), [](float v) { return to_byte(std::clamp(v, 0.0F, 1.0F) * 255.0F); });
  return mask;
}

}  // namespace marrowlace::ai
