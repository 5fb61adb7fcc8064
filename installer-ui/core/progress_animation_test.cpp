/*
 * Drives the progress functions with hand-picked fractions and tick counts, so no real timer or
 * window is needed. The table cases send a position through progress_fraction and move_progress
 * and check both the fraction and the label. The animation tests start an ease with move_progress,
 * then call advance_progress with chosen times and look at the state in between and at the end.
 */
#include "progress_animation.h"

#include <gtest/gtest.h>

namespace vqui {
namespace {

struct FractionCase {
  std::int32_t pos, low, high;
  float fraction;
  const char* label;
};

class Percent : public testing::TestWithParam<FractionCase> {};

TEST_P(Percent, FractionAndLabel) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(progress_fraction(c.pos, c.low, c.high), c.fraction);
  // A fresh animation has last_percent -1, so every case must produce a label, 0% included.
  ProgressAnimation animation;
  const auto step = move_progress(animation, {.fraction = progress_fraction(c.pos, c.low, c.high), .has_label = true});
  EXPECT_EQ(step.label, c.label);
}

// 1 of 8 is 12.5 %, which rounds up to 13 %. Empty and reversed ranges give 0, and positions
// outside the range are clamped. The full int32 range would overflow if its span were taken in 32
// bits.
INSTANTIATE_TEST_SUITE_P(Cases, Percent,
                         testing::Values(FractionCase{1, 0, 8, 0.125f, "13%"}, FractionCase{5, 5, 5, 0, "0%"},
                                         FractionCase{9, 10, 2, 0, "0%"}, FractionCase{-4, 0, 100, 0, "0%"},
                                         FractionCase{150, 0, 100, 1, "100%"},
                                         FractionCase{0, INT32_MIN, INT32_MAX, 0.5f, "50%"},
                                         // The first write happens even at 0%.
                                         FractionCase{0, 0, 100, 0, "0%"}));

TEST(Labels, AreWrittenOnlyWhenThePercentageChangesAndOnlyWithALabel) {
  ProgressAnimation animation;
  EXPECT_EQ(move_progress(animation, {.fraction = 0.5f}).label, std::nullopt);
  // The call without a label must not record 50, or the next call would see no change and write
  // nothing.
  EXPECT_EQ(animation.last_percent, -1);
  EXPECT_EQ(move_progress(animation, {.fraction = 0.5f, .has_label = true}).label, "50%");
  // 50.2 rounds to 50, the percentage already written, while 50.6 below rounds to 51.
  EXPECT_EQ(move_progress(animation, {.fraction = 0.502f, .has_label = true}).label, std::nullopt);
  EXPECT_EQ(move_progress(animation, {.fraction = 0.506f, .has_label = true}).label, "51%");
}

TEST(Easing, IsCubicEaseOut) {
  EXPECT_EQ(ease_out_cubic(0), 0);
  EXPECT_FLOAT_EQ(ease_out_cubic(0.5f), 0.875f);
  EXPECT_EQ(ease_out_cubic(1), 1);
}

TEST(Animation, EasesOverItsDurationAndEndsOnTheTarget) {
  ProgressAnimation animation;
  const auto step = move_progress(animation, {.fraction = 1, .animate = true, .has_label = true, .now = 1000});
  EXPECT_TRUE(step.start_timer);
  EXPECT_EQ(step.label, "100%");  // the label shows the target from the start
  // Starting an animation leaves the drawn fraction where it was; only the ticks move it.
  EXPECT_EQ(animation.current, 0);
  int ticks = 0;
  float previous = 0;
  for (std::uint32_t now = 1000 + kAnimationPeriodMs;; now += kAnimationPeriodMs) {
    ++ticks;
    const bool done = advance_progress(animation, now);
    // Each tick must move the fill strictly forward, with no standstill or step back.
    EXPECT_GT(animation.current, previous);
    previous = animation.current;
    if (done) break;
    EXPECT_LT(animation.current, 1);
  }
  // 120 ms at 15 ms a tick; the eighth tick falls exactly on the end.
  EXPECT_EQ(ticks, 8);
  EXPECT_EQ(animation.current, 1);
  // Half way in time, the fill is 87.5 % of the way.
  animation = {.current = 0, .target = 1, .start = 0, .start_tick = 0};
  advance_progress(animation, 60);
  EXPECT_FLOAT_EQ(animation.current, 0.875f);
}

TEST(Animation, ANewPositionRestartsFromTheDrawnFraction) {
  ProgressAnimation animation;
  move_progress(animation, {.fraction = 1, .animate = true, .now = 0});
  advance_progress(animation, 60);
  // The second move arrives half way through the first, when 0.875 is drawn, and turns the bar
  // back towards 0.2.
  const auto step = move_progress(animation, {.fraction = 0.2f, .animate = true, .now = 60});
  EXPECT_TRUE(step.start_timer);
  EXPECT_FLOAT_EQ(animation.start, 0.875f);
  EXPECT_FALSE(advance_progress(animation, 61));
  // After 1 ms of 120 the ease has covered about 2.5 % of the 0.675 to go, roughly 0.017, which is
  // inside the tolerance.
  EXPECT_NEAR(animation.current, 0.875f, 0.02f);  // no jump
  // The restart at 60 gives the new ease its own full 120 ms, so it ends at 180.
  EXPECT_TRUE(advance_progress(animation, 180));
  EXPECT_FLOAT_EQ(animation.current, 0.2f);
}

TEST(Animation, SmallStepsAndSwitchedOffAnimationsAreDrawnAtOnce) {
  ProgressAnimation animation;
  // One step of a range of 3000 is below the snap threshold.
  auto step = move_progress(animation, {.fraction = progress_fraction(1, 0, 3000), .animate = true});
  // 1/3000 is about 0.00033, less than kSnapFraction at 0.0005, so no timer is asked for although
  // animation is on.
  EXPECT_FALSE(step.start_timer);
  EXPECT_FLOAT_EQ(animation.current, 1.0f / 3000);
  step = move_progress(animation, {.fraction = 0.9f, .animate = true, .animations_on = false});
  EXPECT_FALSE(step.start_timer);
  EXPECT_EQ(animation.current, 0.9f);
  step = move_progress(animation, {.fraction = 0.1f, .animate = false});
  EXPECT_FALSE(step.start_timer);
  EXPECT_EQ(animation.current, 0.1f);
}

TEST(Animation, AWrappedTickCounterStillEnds) {
  ProgressAnimation animation;
  // The start lies 16 ms before the counter wraps. The first tick comes 15 ms later; the second,
  // at 200, comes 216 ms after the start and so past the end.
  move_progress(animation, {.fraction = 1, .animate = true, .now = 0xFFFFFFF0u});
  EXPECT_FALSE(advance_progress(animation, 0xFFFFFFFFu));
  EXPECT_TRUE(advance_progress(animation, 200));
  EXPECT_EQ(animation.current, 1);
}

}  // namespace
}  // namespace vqui
