/*
 * Checks the steps around the selection model: sizing a picture into the model's square input,
 * filling that input, checking and encoding a prompt, and turning logits into a mask and an
 * answer. The input tests feed RGBA bytes to prepare_select_input and read the result as three
 * planes of kSelectSide × kSelectSide values, so plane p, column x, row y sits at (p × kSelectSide
 * + y) × kSelectSide + x. The encoding test expects coordinates in the frame that model_frame
 * gives, not in picture pixels.
 */
#include "ai/select_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ai/ai_answer.h"
#include "models/resample.h"

namespace marrowlace::ai {
namespace {

std::vector<std::uint8_t> solid(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> bytes;
  // Widening the first factor to size_t keeps the product out of 32-bit arithmetic, where a large
  // picture could wrap.
  bytes.reserve(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) bytes.insert(bytes.end(), rgba.begin(), rgba.end());
  return bytes;
}

TEST(ModelFrame, TheLongSideBecomes1024) {
  struct Case {
    std::uint32_t w, h, frame_w, frame_h;
  };
  // The short side is scaled and rounded: 200 × 1024 ÷ 300 = 682.67 gives 683. For 3000 × 1 it
  // would be 0.34, so the expected 1 pins a minimum, and 1 × 1 shows that small pictures are
  // enlarged.
  for (const Case c : {Case{300, 200, 1024, 683}, Case{200, 300, 683, 1024}, Case{3000, 1, 1024, 1},
                       Case{1, 1, 1024, 1024}, Case{2048, 1024, 1024, 512}}) {
    const ModelFrame frame = model_frame(c.w, c.h);
    EXPECT_EQ(frame.width, c.frame_w) << c.w << "×" << c.h;
    EXPECT_EQ(frame.height, c.frame_h) << c.w << "×" << c.h;
  }
}

// A 300 × 200 picture fills 1024 × 683 of the input; below and to the right
// of it every value is 0, not the normalised black.
TEST(PrepareSelectInput, PlacesThePictureTopLeftAndPadsWithZeros) {
  const auto input = prepare_select_input(solid(300, 200, {0, 0, 0, 255}), 300, 200);
  ASSERT_EQ(input.size(), kSelectInputValues);
  const std::size_t plane = std::size_t{kSelectSide} * kSelectSide;
  // Means and deviations are on the 0 to 255 scale, so black is about −2.1 in the first plane and
  // cannot be mistaken for the padding's 0.
  const float black[3] = {-123.675F / 58.395F, -116.28F / 57.12F, -103.53F / 57.375F};
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_FLOAT_EQ(input[p * plane], black[p]);
    // Row 682, column 1023 is the picture's last pixel: a frame one row too short fails here, one
    // row too tall fails in the loop below.
    EXPECT_FLOAT_EQ(input[p * plane + std::size_t{682} * kSelectSide + 1023], black[p]);
    for (std::size_t y = 683; y < kSelectSide; ++y) {
      for (std::size_t x = 0; x < kSelectSide; ++x) ASSERT_EQ(input[p * plane + y * kSelectSide + x], 0.0F) << y;
    }
  }
  // 3000 × 1 keeps one row; the row below it is padding.
  const auto row = prepare_select_input(solid(3000, 1, {0, 0, 0, 255}), 3000, 1);
  EXPECT_FLOAT_EQ(row[1023], black[0]);
  EXPECT_EQ(row[kSelectSide], 0.0F);
}

// Transparent is white whatever its colour, opaque keeps its colour, and
// half-transparent lies between; the planes are averaged before normalising.
TEST(PrepareSelectInput, ComposesOverWhiteAndAveragesBeforeNormalising) {
  // Gives the first value of one plane for a picture one row high; `width` has to be the number of
  // pixels in `rgba`.
  const auto value = [](std::vector<std::uint8_t> rgba, std::uint32_t width, std::size_t plane) {
    return prepare_select_input(rgba, width, 1)[plane * kSelectSide * kSelectSide];
  };
  EXPECT_FLOAT_EQ(value({10, 20, 30, 0}, 1, 0), (255.0F - 123.675F) / 58.395F);
  EXPECT_FLOAT_EQ(value({10, 20, 30, 255}, 1, 1), (20.0F - 116.28F) / 57.12F);
  // Alpha 51 is 51 ÷ 255 = 0.2, so black over white gives 0 × 0.2 + 0.8 × 255 = 204.
  EXPECT_FLOAT_EQ(value({0, 0, 0, 51}, 1, 2), (204.0F - 103.53F) / 57.375F);
  // 2048 × 1 pixels alternating black and white shrink to grey.
  std::vector<std::uint8_t> stripes;
  for (int x = 0; x < 2048; ++x) {
    const std::uint8_t v = x % 2 == 0 ? 0 : 255;
    stripes.insert(stripes.end(), {v, v, v, 255});
  }
  // Halving the width mixes one black and one white pixel to 127.5; rounding to whole bytes before
  // normalising would miss this value.
  EXPECT_FLOAT_EQ(value(stripes, 2048, 0), (127.5F - 123.675F) / 58.395F);
  // A 1 × 2 picture needs 8 bytes, so 7 have to be refused.
  EXPECT_THROW(prepare_select_input(std::vector<std::uint8_t>(7), 1, 2), std::logic_error);
}

// The preparation in bands gives exactly what composing the whole picture,
// resampling its planes in one call and normalising gives, shrinking or
// enlarging, for bands that split the rows unevenly.
TEST(PrepareSelectInput, MatchesTheWholePictureSequence) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const auto& [w, h] : {std::pair{300U, 200U}, std::pair{1500U, 2999U}, std::pair{40U, 70U}, std::pair{5U, 3U}}) {
    std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4);
    for (auto& byte : rgba) byte = static_cast<std::uint8_t>(random());
    const std::size_t pixels = std::size_t{w} * h;
    std::vector<float> planes(3 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
      const float alpha = static_cast<float>(rgba[4 * i + 3]) / 255.0F;
      for (std::size_t p = 0; p < 3; ++p) {
        // The comparison below is exact, so these float operations have to stay as they are: an
        // algebraically equal form could differ in the last bit.
        planes[p * pixels + i] = static_cast<float>(rgba[4 * i + p]) * alpha + (1.0F - alpha) * 255.0F;
      }
    }
    const ModelFrame frame = model_frame(w, h);
    const auto resampled = models::resample_plane(planes, 3, w, h, frame.width, frame.height);
    const auto input = prepare_select_input(rgba, w, h);
    const float mean[3] = {123.675F, 116.28F, 103.53F};
    const float deviation[3] = {58.395F, 57.12F, 57.375F};
    for (std::size_t p = 0; p < 3; ++p) {
      for (std::size_t y = 0; y < frame.height; ++y) {
        for (std::size_t x = 0; x < frame.width; ++x) {
          // `resampled` is packed at the frame's own size while `input` has rows of kSelectSide
          // values, hence two strides for the same pixel.
          const float expected = (resampled[(p * frame.height + y) * frame.width + x] - mean[p]) / deviation[p];
          ASSERT_EQ(input[(p * kSelectSide + y) * kSelectSide + x], expected) << w << "×" << h << " " << x << "," << y;
        }
      }
    }
  }
}

constexpr float kHuge = std::numeric_limits<float>::infinity();

TEST(SelectPrompt, ChecksInOrder) {
  const std::vector<SelectPoint> none;
  const std::vector<SelectPoint> one = {{5, 5, true}};
  const std::vector<SelectPoint> bad = {{5, 5, true}, {kHuge, 5, true}};
  const std::vector<SelectPoint> not_a_number = {{1, std::nanf(""), false}};
  // One more than the 32 points that the `first(32)` case accepts.
  const std::vector<SelectPoint> too_many(33, SelectPoint{1, 1, true});
  struct Case {
    // A view, not a copy: the vectors above have to outlive the table, so they cannot be
    // temporaries.
    std::span<const SelectPoint> points;
    std::optional<SelectBox> box;
    const char* message;  // null: passes
  };
  // A width of 0.5 (10 to 10.5) or a height of 0.9 (10 to 10.9) already counts as empty.
  const Case cases[] = {
      {none, std::nullopt, "give at least one point or a box"},
      {none, SelectBox{10, 10, 20, 20}, nullptr},
      {too_many, std::nullopt, "too many points"},
      {std::span(too_many).first(32), std::nullopt, nullptr},
      {bad, std::nullopt, "point is not a number"},
      {not_a_number, std::nullopt, "point is not a number"},
      {one, SelectBox{10, 10, 10.5F, 50}, "box is empty"},
      {one, SelectBox{10, 10, 50, 10.9F}, "box is empty"},
      {one, SelectBox{50, 10, 10, 50}, nullptr},          // corners in the opposite order
      {one, SelectBox{5000, 5000, 6000, 6000}, nullptr},  // wholly outside the picture
      {one, SelectBox{10, 10, 50, kHuge}, "box is not a number"},
      {bad, SelectBox{10, 10, 50, kHuge}, "point is not a number"},  // the points come first
  };
  for (const Case& c : cases) {
    const auto checked = check_select_prompt(c.points, c.box);
    if (c.message == nullptr) {
      EXPECT_TRUE(checked) << checked.error().message;
    } else {
      // The assertion leaves the test here if the check passed, so error() below is read only from
      // a failed result.
      ASSERT_FALSE(checked) << c.message;
      EXPECT_EQ(checked.error().code, models::ErrorKind::invalid);
      EXPECT_EQ(checked.error().message, c.message);
    }
  }
}

TEST(SelectPrompt, EncodesPointsAndTheBoxInTheModelFrame) {
  // 300 × 200: frame 1024 × 683, sx = 1024 / 300, sy = 683 / 200.
  const float sx = 1024.0F / 300.0F;
  // The y scale uses the rounded frame height, 3.415 against 3.4133 for x, so the picture's bottom
  // edge lands on 683 itself.
  const float sy = 683.0F / 200.0F;
  // The second point lies outside the picture and is clamped to (0, 200) before scaling. With no
  // box, a padding point (0, 0) labelled −1 follows; labels 1 and 0 are the points' own true and
  // false.
  const std::vector<SelectPoint> corners = {{300, 200, true}, {-5, 210, false}};
  const auto points = encode_select_prompt(corners, std::nullopt, 300, 200);
  EXPECT_EQ(points.coords, (std::vector<float>{300 * sx, 200 * sy, 0, 200 * sy, 0, 0}));
  EXPECT_FLOAT_EQ(points.coords[0], 1024.0F);
  EXPECT_FLOAT_EQ(points.coords[1], 683.0F);
  EXPECT_EQ(points.labels, (std::vector<float>{1, 0, -1}));

  const std::vector<SelectPoint> one = {{30, 40, true}};
  const auto single = encode_select_prompt(one, std::nullopt, 300, 200);
  EXPECT_EQ(single.labels, (std::vector<float>{1, -1}));
  EXPECT_EQ(single.coords.size(), 4U);

  // Two points and a swapped box: N = 4, no padding point.
  const std::vector<SelectPoint> two = {{30, 40, false}, {60, 80, true}};
  // The corners are put in order, (100, 50) then (200, 150), and follow the points with labels 2
  // and 3. The points fill the first four coordinates, which the comparison skips.
  const auto boxed = encode_select_prompt(two, SelectBox{200, 150, 100, 50}, 300, 200);
  EXPECT_EQ(boxed.labels, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(std::vector<float>(boxed.coords.begin() + 4, boxed.coords.end()),
            (std::vector<float>{100 * sx, 50 * sy, 200 * sx, 150 * sy}));

  // A box wholly to the right is clamped to the right edge, width 0.
  const auto outside = encode_select_prompt({}, SelectBox{400, 10, 500, 50}, 300, 200);
  EXPECT_EQ(outside.coords, (std::vector<float>{300 * sx, 10 * sy, 300 * sx, 50 * sy}));
  EXPECT_EQ(outside.labels, (std::vector<float>{2, 3}));
}

TEST(MaskFromLogits, OnlyPositiveValuesAreInside) {
  // The comparison with 0 is strict: both zeros are outside and 1e-30 is inside. A value that is
  // not a number is outside too, while positive infinity is inside.
  const std::vector<float> logits = {-1.0F, 0.0F, -0.0F, 1e-30F, 7.0F, std::nanf(""), kHuge, -kHuge};
  EXPECT_EQ(mask_from_logits(logits), (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 0, 255, 0}));
}

TEST(AiAnswer, HeaderThenPixels) {
  const std::vector<std::uint8_t> mask = {255, 0};
  const auto answer = write_ai_answer(2, 1, 1, 0.75F, mask);
  // After the four letters come width, height, channel count and score, each in 4 bytes with the
  // lowest first: 0.75F is 0x3F400000. The header is thus 20 bytes, and 3 × 2 × 4 = 24 pixel bytes
  // make the 44 below.
  const std::vector<std::uint8_t> expected = {'V', 'Q', 'I', '1', 2, 0,    0,    0,    1,    0,   0,
                                              0,   1,   0,   0,   0, 0x00, 0x00, 0x40, 0x3F, 255, 0};
  EXPECT_EQ(answer, expected);
  EXPECT_EQ(write_ai_answer(3, 2, 4, 0, std::vector<std::uint8_t>(24)).size(), 44U);
}

}  // namespace
}  // namespace marrowlace::ai
