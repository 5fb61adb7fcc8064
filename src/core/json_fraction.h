#pragma once
// A 32-bit float as the JSON number of its shortest text (0.05, not
// 0.05000000074505806), for the fractions and confidences of the model
// commands.

#include <charconv>
#include <iterator>
#include <string>

namespace marrowlace::core {

inline double json_fraction(float fraction) {
  char text[32];
  auto* const end = std::to_chars(std::begin(text), std::end(text), fraction).ptr;
  return std::stod(std::string(text, end));
}

}  // namespace marrowlace::core
