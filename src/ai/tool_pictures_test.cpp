/*
 * Checks the steps before and after the removal, upscaling and outline models without running a
 * model: constant or hand-filled vectors take the place of each model's output. Inputs come mostly
 * from `pattern`, whose bytes tell where a pixel came from, so a shifted, flipped or swapped plane
 * shows up as a wrong value. The prepare tests look at frames, padding and plane order; the finish
 * tests look at limiting, rounding and values that are not finite. The removal test with one
 * marked pixel goes through both halves, handing the prepared frame on to the compositing.
 */
#include "ai/tool_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marrowlace::ai {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity is tested apart from large finite values because the two are treated differently: 300
// is limited to 255, while infinity counts as not finite and takes the same path as NaN.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// An opaque picture whose red is the column, green the row and blue their
// sum, each modulo 256.
Bytes pattern(std::uint32_t width, std::uint32_t height) {
  Bytes rgba;
  rgba.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // The casts wrap, so column 300 has red 44. Three different channels let a test notice
      // swapped planes as well as swapped rows and columns.
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x + y), 255});
    }
  }
  return rgba;
}

TEST(ToolPictures, MirrorIndexRepeatsTheSideMirroredEdgeIncluded) {
  // The pattern repeats every 2n positions. For n = 100, position 100 reads 99 again because the
  // edge is included, 199 reads 0, and 200 starts over at 0. A side of one value gives 0 for every
  // position.
  const std::size_t cases[][3] = {{0, 100, 0},   {99, 100, 99},  {100, 100, 99}, {101, 100, 98}, {199, 100, 0},
                                  {200, 100, 0}, {299, 100, 99}, {300, 100, 99}, {7, 1, 0},      {511, 256, 0}};
  for (const auto& [k, n, expected] : cases) EXPECT_EQ(mirror_index(k, n), expected) << k << " of " << n;
}

TEST(ToolPictures, PlanesOverWhite) {
  const Bytes rgba = {10, 20, 30, 255, 10, 20, 30, 0, 0, 100, 255, 51};
  const auto planes = rgba_planes_over_white(rgba, 3, 1);
  // The third pixel has alpha 51, a fifth of 255, so white adds 204: green 100 becomes 20 + 204 =
  // 224. The second pixel has alpha 0 and turns fully white whatever its colours.
  const float alpha = 51.0F / 255.0F;
  const float white = (1.0F - alpha) * 255.0F;
  const std::vector<float> expected = {10, 255, white, 20, 255, 100 * alpha + white, 30, 255, 255 * alpha + white};
  EXPECT_EQ(planes, expected);
  // Twelve bytes are three pixels; 2 × 2 would need sixteen, and the mismatch must throw.
  EXPECT_THROW(rgba_planes_over_white(rgba, 2, 2), std::logic_error);
}

// Rows 256 … 511 of both tensors are rows 255 … 0 of the 512 × 256 frame.
TEST(ToolPictures, RemovalReducesOnlyAndMirrorsTheFrame) {
  Bytes mask(600 * 300, 0);
  // Marks columns 300 … 399 of rows 100 … 199. The value 200 is above the threshold of 128, so all
  // 10000 bytes count as marked.
  for (std::size_t y = 100; y < 200; ++y) std::fill_n(mask.begin() + y * 600 + 300, 100, 200);
  const RemoveInput input = prepare_remove_input(pattern(600, 300), mask, 600, 300);
  EXPECT_EQ(input.frame.width, 512U);
  EXPECT_EQ(input.frame.height, 256U);
  EXPECT_EQ(input.marked, 100U * 100);
  ASSERT_EQ(input.picture.size(), 3 * kRemovePlane);
  ASSERT_EQ(input.mask.size(), kRemovePlane);
  for (std::size_t i = 256; i < 512; ++i) {
    // Taking every seventh column keeps the number of assertions down while still crossing the
    // whole width.
    for (std::size_t j = 0; j < 512; j += 7) {
      ASSERT_EQ(input.mask[i * 512 + j], input.mask[(511 - i) * 512 + j]) << i << "," << j;
      for (std::size_t p = 0; p < 3; ++p) {
        ASSERT_EQ(input.picture[p * kRemovePlane + i * 512 + j], input.picture[p * kRemovePlane + (511 - i) * 512 + j]);
      }
    }
  }
  EXPECT_EQ(input.mask[128 * 512 + 298], 1.0F);  // (350, 150) in the picture
  EXPECT_EQ(input.mask[0], 0.0F);
}

TEST(ToolPictures, ASmallRemovalIsRepeatedMirroredAtItsOwnSize) {
  Bytes mask(100 * 80, 0);
  // The two sides of the threshold next to each other: 128 marks its pixel, 127 does not.
  mask[5 * 100 + 7] = 128;
  mask[5 * 100 + 8] = 127;
  const Bytes rgba = pattern(100, 80);
  const RemoveInput input = prepare_remove_input(rgba, mask, 100, 80);
  EXPECT_EQ(input.frame.width, 100U);
  EXPECT_EQ(input.frame.height, 80U);
  EXPECT_EQ(input.marked, 1U);
  for (std::size_t i = 0; i < 512; ++i) {
    for (std::size_t j = 0; j < 512; ++j) {
      const std::size_t y = mirror_index(i, 80);
      const std::size_t x = mirror_index(j, 100);
      for (std::size_t p = 0; p < 3; ++p) {
        // Exact equality holds because a picture that fits is not resampled: each value is just
        // the source byte ÷ 255.
        ASSERT_EQ(input.picture[p * kRemovePlane + i * 512 + j],
                  static_cast<float>(rgba[(y * 100 + x) * 4 + p]) / 255.0F)
            << i << "," << j;
      }
      ASSERT_EQ(input.mask[i * 512 + j], y == 5 && x == 7 ? 1.0F : 0.0F) << i << "," << j;
    }
  }
  // Columns 100 … 199 are 99 … 0, 200 … 299 are 0 … 99.
  EXPECT_EQ(input.picture[150], input.picture[49]);
  // These two use fixed columns instead of `mirror_index`, so they would still notice a mistake in
  // that function, which the loop above relies on for its expectations.
  EXPECT_EQ(input.picture[250], input.picture[50]);
}

// One marked pixel of 3000 × 3000 still runs the model, though the reduced
// mask may hold no 1 at all; only that pixel may change.
TEST(ToolPictures, OneMarkedPixelOfALargePictureChangesAtMostThatPixel) {
  constexpr std::uint32_t kSide = 3000;
  const Bytes rgba = pattern(kSide, kSide);
  Bytes mask(std::size_t{kSide} * kSide, 0);
  const std::size_t marked = 1234 * kSide + 2345;
  mask[marked] = 255;
  const RemoveInput input = prepare_remove_input(rgba, mask, kSide, kSide);
  // The count is taken from the request's mask, not from the reduced one. A reduced pixel covers
  // about 34 source pixels here (3000 / 512 ≈ 5.86 a side), so a single mark would be lost if the
  // decision to run rested on the tensor.
  EXPECT_EQ(input.marked, 1U);
  EXPECT_EQ(input.frame.width, 512U);
  EXPECT_EQ(std::ranges::count(input.mask, 1.0F), 0);
  // A constant output stays 17 when enlarged, so the expected bytes don't depend on the
  // resampling.
  const std::vector<float> output(3 * kRemovePlane, 17.0F);
  const Bytes answer = composite_removal(output, rgba, mask, kSide, kSide, input.frame);
  ASSERT_EQ(answer.size(), rgba.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < answer.size(); ++i) changed += answer[i] != rgba[i] ? 1 : 0;
  // Three is the marked pixel's R, G and B; a fourth change would mean that alpha or a neighbour
  // was touched.
  EXPECT_LE(changed, 3U);
  EXPECT_EQ(Bytes(answer.begin() + marked * 4, answer.begin() + marked * 4 + 4), (Bytes{17, 17, 17, 255}));
}

// At the frame's own size each marked channel is its output value limited,
// rounded halves away from zero; a value that is not finite keeps the byte.
TEST(ToolPictures, CompositeRoundsLimitsAndKeepsAlphaAndUnmarkedPixels) {
  const Bytes rgba = {1, 2, 3, 40, 4, 5, 6, 50, 7, 8, 9, 60};
  const Bytes mask = {255, 128, 127};
  // The filler 99 lies outside the 3 × 1 frame, so it would appear in the answer if values beyond
  // the frame were read.
  std::vector<float> output(3 * kRemovePlane, 99.0F);
  const float r[] = {127.5F, kNaN, 1.0F};
  const float g[] = {-3.0F, 254.49F, 1.0F};
  const float b[] = {300.0F, kInfinity, 1.0F};
  for (std::size_t x = 0; x < 3; ++x) {
    output[x] = r[x];
    output[kRemovePlane + x] = g[x];
    output[2 * kRemovePlane + x] = b[x];
  }
  const Bytes answer = composite_removal(output, rgba, mask, 3, 1, {3, 1});
  EXPECT_EQ(answer, (Bytes{128, 0, 255, 40, 4, 254, 6, 50, 7, 8, 9, 60}));
}

TEST(ToolPictures, UpscaleKeepsTransparentCornersAtFourTimesTheSize) {
  constexpr std::uint32_t kSide = 512;
  Bytes rgba = pattern(kSide, kSide);
  // Clears the alpha of the first and last pixels only, leaving the rest opaque.
  for (const std::size_t corner : {std::size_t{0}, std::size_t{kSide} * kSide - 1}) rgba[corner * 4 + 3] = 0;
  const auto input = upscale_input(rgba, kSide, kSide);
  ASSERT_EQ(input.size(), 3U * kSide * kSide);
  EXPECT_EQ(input[0], 1.0F);  // the transparent corner is white
  EXPECT_EQ(input[1], 1.0F / 255.0F);

  // One plane of the answer: 4 × 512 = 2048 a side, so 16 times the input's pixels.
  const std::size_t plane = std::size_t{16} * kSide * kSide;
  std::vector<float> output(3 * plane, 0.5F);
  output[1] = kNaN;
  output[plane + 1] = 1.5F;
  output[2 * plane + 1] = -1.0F;
  const Bytes answer = finish_upscale(output, rgba, kSide, kSide);
  ASSERT_EQ(answer.size(), plane * 4);
  const std::size_t side = 4 * kSide;
  // 0.5 × 255 = 127.5 rounds to 128. The second pixel holds the NaN, too large and too small
  // values, giving 0, 255 and 0. Both have alpha 0, since they lie in the enlarged transparent
  // corner.
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 8), (Bytes{128, 128, 128, 0, 0, 255, 0, 0}));
  EXPECT_EQ(answer[(plane - 1) * 4 + 3], 0);
  EXPECT_EQ(answer[(side * side / 2 + side / 2) * 4 + 3], 255);
}

TEST(ToolPictures, OutlineFramesAndPadding) {
  struct Case {
    std::uint32_t width, height, frame_width, frame_height, padded_width, padded_height;
  };
  // Sides are reduced first and padded afterwards. 3000 × 7 becomes 1024 wide and 7 × 1024 / 3000
  // ≈ 2.4, so 2 high, then 16 after padding. 2048 × 1536 halves to multiples of 16 and needs no
  // padding.
  const Case cases[] = {
      {1000, 700, 1000, 700, 1008, 704}, {2048, 1536, 1024, 768, 1024, 768}, {16, 1, 16, 1, 16, 16},
      {3000, 7, 1024, 2, 1024, 16},      {7, 3000, 2, 1024, 16, 1024},
  };
  for (const Case& c : cases) {
    const OutlineInput input =
        prepare_outline_input(Bytes(std::size_t{c.width} * c.height * 4, 255), c.width, c.height);
    EXPECT_EQ(input.frame.width, c.frame_width) << c.width << "x" << c.height;
    EXPECT_EQ(input.frame.height, c.frame_height) << c.width << "x" << c.height;
    EXPECT_EQ(input.padded.width, c.padded_width) << c.width << "x" << c.height;
    EXPECT_EQ(input.padded.height, c.padded_height) << c.width << "x" << c.height;
    EXPECT_EQ(input.values.size(), std::size_t{3} * c.padded_width * c.padded_height);
  }
}

// Planes B, G, R less their means on the 0 … 255 scale, mirrored into the
// padding (column 1000 is column 999, row 700 row 699).
TEST(ToolPictures, OutlineInputIsBlueFirstLessTheMeans) {
  const Bytes rgba = pattern(1000, 700);
  const OutlineInput input = prepare_outline_input(rgba, 1000, 700);
  const std::size_t plane = std::size_t{1008} * 704;
  const auto at = [&](std::size_t q, std::size_t row, std::size_t column) {
    return input.values[q * plane + row * 1008 + column];
  };
  // At column 5, row 3 the pattern has red 5, green 3 and blue 8, so the three different values
  // prove the plane order.
  EXPECT_FLOAT_EQ(at(0, 3, 5), 8.0F - 104.007F);
  EXPECT_FLOAT_EQ(at(1, 3, 5), 3.0F - 116.669F);
  EXPECT_FLOAT_EQ(at(2, 3, 5), 5.0F - 122.679F);
  for (std::size_t q = 0; q < 3; ++q) {
    EXPECT_EQ(at(q, 10, 1000), at(q, 10, 999));
    // The last padded column, 1007, mirrors to 1999 − 1007 = 992; in the same way row 703 reads
    // row 696.
    EXPECT_EQ(at(q, 10, 1007), at(q, 10, 992));
    EXPECT_EQ(at(q, 700, 20), at(q, 699, 20));
    EXPECT_EQ(at(q, 703, 1007), at(q, 696, 992));
  }
}

TEST(ToolPictures, FinishOutlineCropsLimitsAndRounds) {
  // 0.9 fills everything outside the 6 × 1 frame and would give about 230, a byte that the
  // expected row does not contain.
  std::vector<float> output(16 * 16, 0.9F);
  const float first_row[] = {0.5F, kNaN, 2.0F, -1.0F, kInfinity, 0.25F};
  std::copy(std::begin(first_row), std::end(first_row), output.begin());
  const Bytes mask = finish_outline(output, {16, 16}, {6, 1}, 6, 1);
  // 0.5 gives 127.5 and rounds to 128; 0.25 gives 63.75 and rounds to 64. Infinity becomes 0, not
  // 255, because the finite check wins over the limit.
  EXPECT_EQ(mask, (Bytes{128, 0, 255, 0, 0, 64}));
  // Enlarged to the picture.
  const std::vector<float> even(16 * 16, 0.6F);
  // An even map stays even at any size: 0.6 × 255 = 153 in all 10 × 6 pixels.
  EXPECT_EQ(finish_outline(even, {16, 16}, {5, 3}, 10, 6), Bytes(60, 153));
}

}  // namespace
}  // namespace marrowlace::ai
