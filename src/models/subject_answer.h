#pragma once
// The answer of background removal: the model's output turned into a mask
// of the picture's size, and the mask's byte form `VQM1` (all numbers
// little-endian): magic, width, height, rawMin, rawMax, then one byte a
// pixel, rows top to bottom; 20 + width × height bytes in all.

#include <cstdint>
#include <span>
#include <vector>

namespace marrowlace::models {

struct SubjectMask {
  std::vector<std::uint8_t> mask;  // width × height, 0 background to 255 subject
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float raw_min = 0;  // the smallest and largest raw output, each clamped to 0 … 1
  float raw_max = 0;
};

// `output` holds side × side values. Values that are not finite count as 0;
// the rest is stretched to 0 … 1 unless it is (nearly) constant, in which
// case it is clamped; then it is resampled to width × height.
SubjectMask subject_mask_from_output(std::span<const float> output, std::size_t side, std::uint32_t width,
                                     std::uint32_t height);

std::vector<std::uint8_t> write_subject_answer(const SubjectMask& mask);

}  // namespace marrowlace::models
