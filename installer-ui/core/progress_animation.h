// The progress bar's fill easing towards the installer's position, and the
// percentage written to its label. Plain state: the window code owns the
// timer and the label, and does what these functions answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vqui {

inline constexpr std::uintptr_t kAnimationTimer = 0x5651;
inline constexpr std::uint32_t kAnimationPeriodMs = 15;
inline constexpr std::uint32_t kAnimationDurationMs = 120;
// Changes smaller than this fraction of the bar are drawn at once.
inline constexpr float kSnapFraction = 0.0005f;

struct ProgressAnimation {
  float current = 0;  // fraction drawn now
  float target = 0;   // fraction to reach
  float start = 0;    // fraction when the running animation began
  std::uint32_t start_tick = 0;
  std::int32_t last_percent = -1;  // percentage last written, -1 before the first write
};

// The bar's fraction for a position in low..high, clamped to 0..1; 0 when the
// range is empty or reversed.
float progress_fraction(std::int32_t pos, std::int32_t low, std::int32_t high);

// 1 - (1 - t)^3 for t in 0..1.
float ease_out_cubic(float t);

struct ProgressStep {
  bool start_timer = false;
  std::optional<std::string> label;  // the label's new text, when it changes
};

struct ProgressMove {
  float fraction = 0;         // where the bar now stands
  bool animate = false;       // false when the bar is first attached
  bool animations_on = true;  // the system's client-area animations
  bool has_label = false;     // a label shows the percentage
  std::uint32_t now = 0;      // the tick count
};

// The bar moved. An animated move with the system's animations on eases from
// the drawn fraction and asks for the timer, unless the step is within the
// snap threshold; the label follows the target at once.
ProgressStep move_progress(ProgressAnimation& animation, const ProgressMove& move);

// One timer tick at `now`; answers true when the animation has ended and its
// timer should stop. A wrap of the tick counter does no harm.
bool advance_progress(ProgressAnimation& animation, std::uint32_t now);

}  // namespace vqui
