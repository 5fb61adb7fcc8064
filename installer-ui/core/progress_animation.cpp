/*
 * Computes the progress bar's drawn fraction and its label text. move_progress records a new
 * target and either jumps to it or starts an ease from the drawn fraction; advance_progress then
 * moves `current` on each tick until it answers true. Both work on the caller's ProgressAnimation.
 */
#include "progress_animation.h"

#include <algorithm>
#include <cmath>

namespace vqui {

float progress_fraction(std::int32_t pos, std::int32_t low, std::int32_t high) {
  // 64 bits, since INT32_MIN..INT32_MAX spans more than an int32 holds.
  const std::int64_t span = static_cast<std::int64_t>(high) - low;
  if (span <= 0) return 0;
  const float f = static_cast<float>(static_cast<std::int64_t>(pos) - low) / static_cast<float>(span);
  return std::clamp(f, 0.0f, 1.0f);
}

float ease_out_cubic(float t) {
  const float rest = 1 - t;
  return 1 - rest * rest * rest;
}

ProgressStep move_progress(ProgressAnimation& animation, const ProgressMove& move) {
  ProgressStep step;
  const float fraction = move.fraction;
  animation.target = fraction;
  if (move.animate && move.animations_on && std::fabs(fraction - animation.current) > kSnapFraction) {
    animation.start = animation.current;
    animation.start_tick = move.now;
    step.start_timer = true;
  } else {
    animation.current = fraction;
  }
  const auto percent = static_cast<std::int32_t>(std::round(fraction * 100));
  // Without a label last_percent stays untouched, so a label that appears later still gets its
  // first write.
  if (move.has_label && percent != animation.last_percent) {
    animation.last_percent = percent;
    step.label = std::to_string(percent) + "%";
  }
  return step;
}

bool advance_progress(ProgressAnimation& animation, std::uint32_t now) {
  // Unsigned subtraction gives the right distance across a wrap.
  const std::uint32_t elapsed = now - animation.start_tick;
  const float t = std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(kAnimationDurationMs));
  animation.current = animation.start + (animation.target - animation.start) * ease_out_cubic(t);
  if (t >= 1) {
    animation.current = animation.target;
    return true;
  }
  return false;
}

}  // namespace vqui
