#pragma once
// Separable resampling of 32-bit float planes, the step that brings a
// picture to a model's input size and a model's answer back to the
// picture's: area averaging when shrinking, bilinear interpolation with
// pixel centres when enlarging (equal sizes copy).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace marrowlace::models {

// The source positions one target position reads: consecutive from
// `first`, one weight each.
struct Taps {
  std::size_t first = 0;
  std::vector<float> weights;
};

// The taps of every target position of one axis; both sizes at least 1.
std::vector<Taps> resample_taps(std::size_t source, std::size_t target);

// `planes` holds `count` planes one after another, each source_width ×
// source_height values row by row from the top; the answer holds them in the same order
// at the target size. Sizes below 1 or a buffer of another length are a
// caller's fault (callers clamp computed sizes to at least 1) and throw
// std::logic_error.
std::vector<float> resample_plane(std::span<const float> planes, std::size_t count, std::size_t source_width,
                                  std::size_t source_height, std::size_t target_width, std::size_t target_height);

}  // namespace marrowlace::models
