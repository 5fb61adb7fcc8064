#pragma once
// Object selection's pure steps around its two models: the picture prepared
// for the encoder, the checks and tensor encoding of a prompt (points and a
// box in picture pixels), and the decoder's logits turned into a mask. The
// picture sits in the top-left corner of the encoder's 1024 × 1024 input,
// its long side made 1024; prompts are scaled by the same per-axis factors.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "models/model_error.h"

namespace marrowlace::ai {

inline constexpr std::uint32_t kSelectSide = 1024;
inline constexpr std::size_t kSelectInputValues = std::size_t{3} * kSelectSide * kSelectSide;
inline constexpr std::size_t kEmbeddingValues = std::size_t{256} * 64 * 64;
inline constexpr std::size_t kMostSelectPoints = 32;

// The size a w × h picture takes inside the encoder input.
struct ModelFrame {
  std::uint32_t width;
  std::uint32_t height;
};
ModelFrame model_frame(std::uint32_t width, std::uint32_t height);

// Throws std::logic_error "RGBA buffer does not match its size" unless the
// buffer holds width × height × 4 bytes.
void require_rgba_size(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// Three planes R, G, B of width × height values 0 … 255: each pixel composed
// over white by its alpha (transparent pixels become white). A byte count
// other than width × height × 4 is a caller's fault (std::logic_error), here
// and in every step below that takes RGBA bytes.
std::vector<float> rgba_planes_over_white(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height);

// `rgba_planes_over_white` resampled to `frame` (as `resample_plane` would,
// the same sums in the same order), worked in bands of rows so that no
// full-size float copy of the picture is made: 3 × frame planes.
std::vector<float> resampled_planes_over_white(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                               std::uint32_t height, ModelFrame frame);

// The encoder input, 3 × 1024 × 1024 values, planes R, G, B: each pixel
// composed over white by its alpha, resampled to the model frame (area
// averages when shrinking, bilinear when enlarging), less the plane's mean
// and divided by its deviation; every value outside the frame is 0.
std::vector<float> prepare_select_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

struct SelectPoint {
  float x;
  float y;
  bool keep;  // on the thing to select; false: on something to leave out
};

// Two opposite corners, in either order.
struct SelectBox {
  float x0;
  float y0;
  float x1;
  float y1;
};

// The prompt checks, in order, all kind "invalid": "give at least one point
// or a box", "too many points", "point is not a number" (each point in
// turn), "box is not a number", "box is empty" (less than 1 pixel wide or
// high, before any limiting to the picture).
models::ModelResult<Done> check_select_prompt(std::span<const SelectPoint> points, const std::optional<SelectBox>& box);

// The decoder's prompt tensors: N x, y pairs in the model frame and N labels.
struct SelectPrompt {
  std::vector<float> coords;
  std::vector<float> labels;
};

// Points limited to the picture and labelled 1 (keep) or 0; a box as its
// ordered, limited corners labelled 2 and 3; without a box the padding point
// (0, 0) labelled −1. For a prompt that passed `check_select_prompt`.
SelectPrompt encode_select_prompt(std::span<const SelectPoint> points, const std::optional<SelectBox>& box,
                                  std::uint32_t width, std::uint32_t height);

// 255 where a logit is above 0, else 0 (a value that is not a number too).
std::vector<std::uint8_t> mask_from_logits(std::span<const float> logits);

}  // namespace marrowlace::ai
