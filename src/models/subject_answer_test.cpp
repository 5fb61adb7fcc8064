/*
 * Pins down the byte layout of the answer and the arithmetic that turns raw model output into mask
 * levels. The layout tests build a mask by hand, while the others feed small outputs through the
 * conversion and compare exact bytes.
 */
#include "models/subject_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace marrowlace::models {
namespace {

using ::testing::ElementsAre;

TEST(SubjectAnswer, OneByOneIsTwentyOneBytesLittleEndian) {
  const SubjectMask mask{{200}, 1, 1, 0.25F, 1.0F};
  const auto bytes = write_subject_answer(mask);
  ASSERT_EQ(bytes.size(), 21U);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VQM1");
  EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 12), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0));
  const auto raw_min = std::bit_cast<std::uint32_t>(0.25F);
  // The top byte is widened to unsigned first, so that shifting it by 24 cannot reach the sign bit
  // of an int.
  EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<std::uint32_t>(bytes[15]) << 24, raw_min);
  EXPECT_EQ(bytes[20], 200);
}

// A width of 300 needs two bytes, 44 + 1 × 256, so a swapped byte order would show.
TEST(SubjectAnswer, LengthIsTwentyPlusThePixels) {
  const SubjectMask mask{std::vector<std::uint8_t>(std::size_t{300} * 2), 300, 2, 0, 0};
  const auto bytes = write_subject_answer(mask);
  ASSERT_EQ(bytes.size(), 620U);
  EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 12), ElementsAre(44, 1, 0, 0, 2, 0, 0, 0));
}

TEST(SubjectMaskFromOutput, StretchesTheOutputToTheFullRange) {
  // 2 × 2 output, kept at 2 × 2: -1 … 3 become 0 … 1.
  const auto mask = subject_mask_from_output(std::vector<float>{-1, 0, 1, 3}, 2, 2, 2);
  EXPECT_THAT(mask.mask, ElementsAre(0, 64, 128, 255));  // 63.75 and 127.5 round away from zero
  EXPECT_EQ(mask.raw_min, 0.0F);
  EXPECT_EQ(mask.raw_max, 1.0F);
}

TEST(SubjectMaskFromOutput, ClampsAConstantOutputAndCountsNonFiniteAsZero) {
  const auto nan = std::numeric_limits<float>::quiet_NaN();
  // No spread to stretch, so 0.5 stays and becomes 127.5, rounded to 128 in every pixel of the new
  // size.
  const auto flat = subject_mask_from_output(std::vector<float>{0.5F, 0.5F, 0.5F, 0.5F}, 2, 1, 3);
  EXPECT_THAT(flat.mask, ElementsAre(128, 128, 128));
  EXPECT_EQ(flat.raw_min, 0.5F);
  EXPECT_EQ(flat.raw_max, 0.5F);

  // Constant but out of range: the clamp brings -2 to 0.
  const auto below = subject_mask_from_output(std::vector<float>{-2, -2, -2, -2}, 2, 1, 1);
  EXPECT_THAT(below.mask, ElementsAre(0));

  // NaN and infinity become 0 before the range is taken, so the values 0, 2, 0, 4 stretch to 0,
  // 0.5, 0, 1.
  const auto with_nan = subject_mask_from_output(std::vector<float>{nan, 2, INFINITY, 4}, 2, 2, 2);
  EXPECT_THAT(with_nan.mask, ElementsAre(0, 128, 0, 255));
}

}  // namespace
}  // namespace marrowlace::models
