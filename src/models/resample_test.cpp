/*
 * Checks resampling at two levels: the taps of a single axis, then whole planes. Inputs are small
 * enough to work out by hand, and FloatEq is used where thirds cannot be exact.
 */
#include "models/resample.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace marrowlace::models {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Treats the values as one plane of height 1, so only the horizontal axis changes.
std::vector<float> row(const std::vector<float>& values, std::size_t target) {
  return resample_plane(values, 1, values.size(), 1, target, 1);
}

// The middle source cell is split evenly: it gives 0.5 / 1.5 = 1/3 to each target cell.
TEST(ResampleTaps, AreaAveragingCoversEachTargetCell) {
  const auto taps = resample_taps(3, 2);
  ASSERT_EQ(taps.size(), 2U);
  EXPECT_EQ(taps[0].first, 0U);
  EXPECT_THAT(taps[0].weights, ElementsAre(FloatEq(2.0F / 3), FloatEq(1.0F / 3)));
  EXPECT_EQ(taps[1].first, 1U);
  EXPECT_THAT(taps[1].weights, ElementsAre(FloatEq(1.0F / 3), FloatEq(2.0F / 3)));
}

// The centres fall at -0.25, 0.25, 0.75 and 1.25; the outer two are clamped to 0 and 1 and read
// one value each.
TEST(ResampleTaps, EnlargingReadsOneOrTwoNeighbours) {
  const auto taps = resample_taps(2, 4);
  ASSERT_EQ(taps.size(), 4U);
  EXPECT_THAT(taps[0].weights, ElementsAre(1.0F));  // clamped to the first centre
  EXPECT_EQ(taps[1].first, 0U);
  EXPECT_THAT(taps[1].weights, ElementsAre(0.75F, 0.25F));
  EXPECT_THAT(taps[2].weights, ElementsAre(0.25F, 0.75F));
  EXPECT_EQ(taps[3].first, 1U);
  EXPECT_THAT(taps[3].weights, ElementsAre(1.0F));
}

TEST(ResamplePlane, ShrinksByAreaMeans) {
  EXPECT_THAT(row({1, 3, 10, 20}, 2), ElementsAre(2.0F, 15.0F));
  EXPECT_THAT(row({3, 6, 9}, 2), Pointwise(FloatEq(), std::vector<float>{(2 * 3 + 6) / 3.0F, (6 + 2 * 9) / 3.0F}));
}

// Position 1 gives 4 * 0.75 + 8 * 0.25 = 5.
TEST(ResamplePlane, EnlargesBilinearlyBetweenCentres) {
  EXPECT_THAT(row({4, 8}, 4), ElementsAre(4.0F, 5.0F, 7.0F, 8.0F));
}

// With a single source value every centre clamps to 0, so the value repeats.
TEST(ResamplePlane, RepeatsASingleValueAndCopiesEqualSizes) {
  EXPECT_THAT(resample_plane(std::vector<float>{0.5F}, 1, 1, 1, 3, 2), ElementsAre(0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F));
  const std::vector<float> source{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(resample_plane(source, 1, 3, 2, 3, 2), source);
}

TEST(ResamplePlane, WorksOnBothAxesOfEveryPlane) {
  // Two planes of 2 × 2, halved on both axes: each becomes its mean; then
  // one 2 × 1 plane doubled down its column.
  const std::vector<float> planes{1, 2, 3, 6, 10, 20, 30, 40};
  // The means are 12 / 4 and 100 / 4; distinct planes show that the shared scratch buffer carries
  // nothing over.
  EXPECT_THAT(resample_plane(planes, 2, 2, 2, 1, 1), ElementsAre(3.0F, 25.0F));
  EXPECT_THAT(resample_plane(std::vector<float>{0, 8}, 1, 1, 2, 1, 4), ElementsAre(0.0F, 2.0F, 6.0F, 8.0F));
  // 3 × 1 to 2 × 2: shrink across, enlarge down.
  EXPECT_THAT(resample_plane(std::vector<float>{3, 6, 9}, 1, 3, 1, 2, 2),
              Pointwise(FloatEq(), std::vector<float>{4, 8, 4, 8}));
}

// In turn: a target width of 0, a source width of 0, and two 2 × 2 planes that need 8 values where
// 4 are given.
TEST(ResamplePlane, RefusesSizesItCannotKeep) {
  const std::vector<float> four(4);
  EXPECT_THROW(resample_plane(four, 1, 2, 2, 0, 1), std::logic_error);
  EXPECT_THROW(resample_plane(four, 1, 0, 2, 1, 1), std::logic_error);
  EXPECT_THROW(resample_plane(four, 2, 2, 2, 1, 1), std::logic_error);
}

}  // namespace
}  // namespace marrowlace::models
