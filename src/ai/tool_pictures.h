#pragma once
// The pure steps around the outline, upscaling and object-removal models:
// each model's input made from the request's picture and its output turned
// into the answer's pixels. Pictures are only ever made smaller for a model
// (removal to 512, outlining to 1024 on the long side) and filled up to the
// model's size by mirror padding: the picture repeated mirrored, edge pixel
// included, as often as needed. Every resampling is `resample_plane`'s.

#include <cstdint>
#include <span>
#include <vector>

#include "ai/select_input.h"

namespace marrowlace::ai {

inline constexpr std::uint32_t kRemoveSide = 512;
inline constexpr std::size_t kRemovePlane = std::size_t{kRemoveSide} * kRemoveSide;
inline constexpr std::uint32_t kOutlineSide = 1024;
// The largest side `ai_upscale` takes: its answer is at most 2048 a side.
inline constexpr std::uint64_t kLargestUpscaleSide = 512;

// The index that mirror padding reads for position k of a side of n values.
std::size_t mirror_index(std::size_t k, std::size_t n);

// The size a w × h picture takes for a model of side `limit`: unchanged when
// it fits, otherwise its long side made `limit` (each side 1 … limit).
ModelFrame reduced_frame(std::uint32_t width, std::uint32_t height, std::uint32_t limit);

struct RemoveInput {
  std::vector<float> picture;  // 3 × 512 × 512, planes R, G, B, 0 … 1
  std::vector<float> mask;     // 512 × 512, 1 where marked, else 0
  ModelFrame frame;
  std::size_t marked = 0;  // mask bytes of 128 or more in the request
};

// `mask` holds one byte a pixel (128 or more marks it); another length is a
// caller's fault (std::logic_error). When nothing is marked no model runs,
// so the tensors are left empty.
RemoveInput prepare_remove_input(std::span<const std::uint8_t> rgba, std::span<const std::uint8_t> mask,
                                 std::uint32_t width, std::uint32_t height);

// The request's RGBA bytes with the marked pixels' R, G and B taken from the
// model's output (3 × 512 × 512 on the 0 … 255 scale; its top-left `frame`
// enlarged back to the picture). A value that is not finite leaves its
// channel as it was; alpha and the unmarked pixels keep their bytes.
std::vector<std::uint8_t> composite_removal(std::span<const float> output, std::span<const std::uint8_t> rgba,
                                            std::span<const std::uint8_t> mask, std::uint32_t width,
                                            std::uint32_t height, ModelFrame frame);

// The upscaler's input: `rgba_planes_over_white` ÷ 255, 3 × w × h values.
std::vector<float> upscale_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// RGBA at 4w × 4h: colours from the model's three planes (0 … 1, a value
// that is not finite gives 0), alpha the request's own, enlarged.
std::vector<std::uint8_t> finish_upscale(std::span<const float> output, std::span<const std::uint8_t> rgba,
                                         std::uint32_t width, std::uint32_t height);

struct OutlineInput {
  std::vector<float> values;  // 3 × padded, planes B, G, R less their means, 0 … 255 scale
  ModelFrame frame;
  ModelFrame padded;  // the frame's sides rounded up to multiples of 16
};

OutlineInput prepare_outline_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// The edge map's top-left `frame` (values limited to 0 … 1, one that is not
// finite 0) resampled to w × h as bytes 0 … 255.
std::vector<std::uint8_t> finish_outline(std::span<const float> output, ModelFrame padded, ModelFrame frame,
                                         std::uint32_t width, std::uint32_t height);

}  // namespace marrowlace::ai
