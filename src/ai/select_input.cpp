/*
 * Turns pictures and prompts into the selection models' number formats, and the decoder's logits
 * back into bytes. Both prepare_select_input and encode_select_prompt take their geometry from
 * model_frame, which keeps clicks on the same spot as the pixels the encoder saw; a change to one
 * must be matched in the other. Prompts go through check_select_prompt first, since the encoding
 * step relies on finite numbers. Colours are composed over white before any resampling.
 */
#include "ai/select_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "ai/banded_resample.h"

namespace marrowlace::ai {

namespace {

// Rounds to the nearest whole side, halves upwards. The lower limit matters for thin pictures:
// 3000 × 1 scales its height to about 0.34, which rounds to 0 and is raised to 1 so that the frame
// isn't empty.
std::uint32_t frame_side(std::uint32_t side, double scale) {
  const double scaled = std::floor(side * scale + 0.5);
  return static_cast<std::uint32_t>(std::clamp(scaled, 1.0, static_cast<double>(kSelectSide)));
}

models::ModelError invalid(std::string message) { return {models::ErrorKind::invalid, std::move(message)}; }

}  // namespace

ModelFrame model_frame(std::uint32_t width, std::uint32_t height) {
  // The longer side sets one scale for both: 1500 × 1000 becomes 1024 × 683.
  const double scale = static_cast<double>(kSelectSide) / std::max(width, height);
  return {frame_side(width, scale), frame_side(height, scale)};
}

void require_rgba_size(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  // The product is formed in std::size_t; in 32 bits, 32768 × 32768 × 4 would wrap to 0 and an
  // empty buffer would pass.
  if (rgba.size() != std::size_t{width} * height * 4) throw std::logic_error("RGBA buffer does not match its size");
}

std::vector<float> rgba_planes_over_white(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
  require_rgba_size(rgba, width, height);
  const std::size_t plane = std::size_t{width} * height;
  std::vector<float> planes(3 * plane);
  for (std::size_t i = 0; i < plane; ++i) {
    const std::uint8_t* pixel = rgba.data() + i * 4;
    const float alpha = static_cast<float>(pixel[3]) / 255.0F;
    // White fills whatever the alpha leaves open. With alpha 51 (0.2), a channel of 100 becomes
    // 100 × 0.2 + 204 = 224.
    const float white = (1.0F - alpha) * 255.0F;
    for (std::size_t p = 0; p < 3; ++p) planes[p * plane + i] = static_cast<float>(pixel[p]) * alpha + white;
  }
  return planes;
}

std::vector<float> resampled_planes_over_white(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                               std::uint32_t height, ModelFrame frame) {
  require_rgba_size(rgba, width, height);
  // Pixels are composed when the resampler asks for them, so hidden colours of transparent pixels
  // don't bleed into their neighbours' averages. The formula must stay the same as in
  // rgba_planes_over_white for the two ways to agree.
  return resample_banded<3>(width, height, frame, [&](std::size_t y) {
    return [pixels = rgba.data() + y * width * 4](std::size_t x, std::array<float, 3>& values) {
      const std::uint8_t* pixel = pixels + x * 4;
      const float alpha = static_cast<float>(pixel[3]) / 255.0F;
      const float white = (1.0F - alpha) * 255.0F;
      for (std::size_t p = 0; p < 3; ++p) values[p] = static_cast<float>(pixel[p]) * alpha + white;
    };
  });
}

std::vector<float> prepare_select_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  constexpr float kMean[3] = {123.675F, 116.28F, 103.53F};
  constexpr float kDeviation[3] = {58.395F, 57.12F, 57.375F};
  const ModelFrame frame = model_frame(width, height);
  const auto planes = resampled_planes_over_white(rgba, width, height, frame);
  const std::size_t plane = std::size_t{frame.width} * frame.height;
  // Zero-filling supplies the padding to the right of and below the frame. After normalising, 0
  // stands for the mean colour, not black.
  std::vector<float> input(kSelectInputValues, 0.0F);
  for (std::size_t p = 0; p < 3; ++p) {
    for (std::size_t r = 0; r < frame.height; ++r) {
      const float* from = planes.data() + p * plane + r * frame.width;
      // Rows are packed at the frame's width in `planes` but lie kSelectSide apart in `input`.
      float* to = input.data() + p * kSelectSide * kSelectSide + r * kSelectSide;
      // A white pixel's red value becomes (255 − 123.675) / 58.395, about 2.25.
      for (std::size_t x = 0; x < frame.width; ++x) to[x] = (from[x] - kMean[p]) / kDeviation[p];
    }
  }
  return input;
}

models::ModelResult<Done> check_select_prompt(std::span<const SelectPoint> points,
                                              const std::optional<SelectBox>& box) {
  if (points.empty() && !box) return invalid("give at least one point or a box");
  // The limit counts points alone; a box may come on top of a full 32.
  if (points.size() > kMostSelectPoints) return invalid("too many points");
  for (const SelectPoint& point : points) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return invalid("point is not a number");
  }
  if (box) {
    // This has to precede the size test: a comparison with NaN is false, so such a box would not
    // count as empty.
    if (!std::isfinite(box->x0) || !std::isfinite(box->y0) || !std::isfinite(box->x1) || !std::isfinite(box->y1)) {
      return invalid("box is not a number");
    }
    if (std::fabs(box->x1 - box->x0) < 1.0F || std::fabs(box->y1 - box->y0) < 1.0F) return invalid("box is empty");
  }
  return Done{};
}

SelectPrompt encode_select_prompt(std::span<const SelectPoint> points, const std::optional<SelectBox>& box,
                                  std::uint32_t width, std::uint32_t height) {
  const ModelFrame frame = model_frame(width, height);
  // Each axis has its own factor because the frame's sides are rounded separately. For 1500 ×
  // 1000, sx is 1024 / 1500 and sy is 683 / 1000, so the point (750, 500) maps to (512, 341.5).
  const float sx = static_cast<float>(frame.width) / static_cast<float>(width);
  const float sy = static_cast<float>(frame.height) / static_cast<float>(height);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  SelectPrompt prompt;
  // Limits in picture pixels first, then scales. Adding two coords with each label keeps the
  // 2-to-1 ratio that run_select_decoder demands.
  const auto add = [&](float x, float y, float label) {
    prompt.coords.push_back(std::clamp(x, 0.0F, w) * sx);
    prompt.coords.push_back(std::clamp(y, 0.0F, h) * sy);
    prompt.labels.push_back(label);
  };
  for (const SelectPoint& point : points) add(point.x, point.y, point.keep ? 1.0F : 0.0F);
  if (box) {
    // Sorting each axis separately accepts any pair of opposite corners: (300, 50) and (100, 200)
    // give (100, 50) with label 2 and (300, 200) with label 3.
    add(std::min(box->x0, box->x1), std::min(box->y0, box->y1), 2.0F);
    add(std::max(box->x0, box->x1), std::max(box->y0, box->y1), 3.0F);
  } else {
    prompt.coords.insert(prompt.coords.end(), {0.0F, 0.0F});
    prompt.labels.push_back(-1.0F);
  }
  return prompt;
}

std::vector<std::uint8_t> mask_from_logits(std::span<const float> logits) {
  std::vector<std::uint8_t> mask(logits.size());
  // A logit of exactly 0 counts as outside. Order and count are kept, so the mask has the logits'
  // layout.
  std::ranges::transform(logits, mask.begin(), [](float v) -> std::uint8_t { return v > 0.0F ? 255 : 0; });
  return mask;
}

}  // namespace marrowlace::ai
