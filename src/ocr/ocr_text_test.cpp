/*
 * Checks the way from an RGBA picture to text and a confidence, first as a whole and then stage by
 * stage. The `ReadText` tests run `read_text` on two tiny ONNX models built in memory, in which
 * black pixels read as "A" and white ones as the blank. `use` pins a pair of models, `install`
 * writes them to the resource folder, and `read_text` loads them into `state_`, where later
 * requests of the same test find them. The remaining tests call the stages directly with hand-made
 * numbers: detector input, text area, recogniser width and input, and decoding.
 */
#include "ocr/ocr_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/runtime/job_test_support.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::ocr {
namespace {

using models::ErrorKind;
using models::onnx::Graph;

// Stands for a model output that is not a number. Comparisons with it are false, which the text
// area and the decoder must both survive.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A detector: sigmoid(−4 × the mean of the normalised colour), so dark ink
// marks text. `axes` {1, 2} answers one row instead of the whole map.
models::Bytes detector_stand_in(std::vector<std::int64_t> axes = {1}) {
  Graph graph{.name = "detector stand-in"};
  graph.inputs.push_back({"x", {std::int64_t{1}, std::int64_t{3}, std::string("h"), std::string("w")}});
  graph.outputs.push_back({"map", {}});
  graph.initializers.push_back({"gain", {}, {-4.0F}});
  // With axes {1} the three colour planes become one map of shape [1, 1, h, w]. Black has a
  // normalised mean near −1.99, so its logit is about 7.9 and its mark almost 1; white, near 2.44,
  // gives −9.8 and a mark far below 0.3.
  graph.nodes.push_back({"ReduceMean", {"x"}, {"mean"}, {{"axes", std::move(axes)}, {"keepdims", 1}}});
  graph.nodes.push_back({"Mul", {"mean", "gain"}, {"logit"}, {}});
  graph.nodes.push_back({"Sigmoid", {"logit"}, {"map"}, {}});
  return models::onnx::write_model(graph);
}

// Far more classes than the blank and the one listed character, so classes 2 to 99 lie past the
// list. Their zero scores still count in the softmax.
constexpr std::int64_t kClasses = 100;

// A recogniser of 100 classes answering [1, T, 100]: a column's scores are
// its mean m times (1, −1, 0, …), so a dark column is class 1 and a light
// one the blank.
models::Bytes recogniser_stand_in() {
  Graph graph{.name = "recogniser stand-in"};
  graph.inputs.push_back({"x", {std::int64_t{1}, std::int64_t{3}, std::int64_t{48}, std::string("t")}});
  graph.outputs.push_back({"scores", {}});
  std::vector<float> weights(kClasses, 0.0F);
  weights[0] = 1.0F;
  weights[1] = -1.0F;
  graph.initializers.push_back({"weights", {kClasses}, weights});
  // Unsqueeze takes its axes as an input tensor, ReduceMean as an attribute. A change of operator
  // set in the writer can therefore break one node and leave the other working.
  graph.int64_initializers.push_back({"last", {1}, {2}});
  graph.nodes.push_back(
      {"ReduceMean", {"x"}, {"column"}, {{"axes", std::vector<std::int64_t>{1, 2}}, {"keepdims", 0}}});
  // The column means have shape [1, t]; the new last axis makes them [1, t, 1], which broadcasts
  // against the 100 weights to [1, t, 100].
  graph.nodes.push_back({"Unsqueeze", {"column", "last"}, {"step"}, {}});
  graph.nodes.push_back({"Mul", {"step", "weights"}, {"scores"}, {}});
  return models::onnx::write_model(graph);
}

// Recognisers with a broken answer: a single number, or no values at all
// in the shape [1, 3, 48, 0].
models::Bytes scalar_recogniser() {
  Graph graph{.name = "scalar recogniser"};
  graph.inputs.push_back({"x", {std::int64_t{1}, std::int64_t{3}, std::int64_t{48}, std::string("t")}});
  graph.outputs.push_back({"scores", {}});
  // Reducing all four axes with `keepdims` 0 leaves a tensor of rank 0, one value without any
  // shape.
  graph.nodes.push_back(
      {"ReduceMean", {"x"}, {"scores"}, {{"axes", std::vector<std::int64_t>{0, 1, 2, 3}}, {"keepdims", 0}}});
  return models::onnx::write_model(graph);
}

models::Bytes empty_recogniser() {
  Graph graph{.name = "empty recogniser"};
  graph.inputs.push_back({"x", {std::int64_t{1}, std::int64_t{3}, std::int64_t{48}, std::string("t")}});
  graph.outputs.push_back({"scores", {}});
  graph.int64_initializers.push_back({"zero", {1}, {0}});
  graph.int64_initializers.push_back({"axis", {1}, {3}});
  // Start and end are both 0 on axis 3, so the slice keeps the first three dimensions and cuts the
  // width to nothing.
  graph.nodes.push_back({"Slice", {"x", "zero", "zero", "axis"}, {"scores"}, {}});
  return models::onnx::write_model(graph);
}

// Takes checksum and size from the bytes themselves, so a model passes its checks unless a test
// writes other bytes than it pinned.
models::ai::Entry entry(const std::string& file, const models::Bytes& model) {
  return {file, models::sha256_hex(model), model.size(), {}, {}, "MIT"};
}

// Class 0 is the blank, so class k reads as character k − 1 and "A" is class 1.
const std::vector<std::string> kCharacters = {"A"};

models::PictureRequest solid(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
  models::PictureRequest request{1, width, height, {}};
  for (std::uint32_t i = 0; i < width * height; ++i)
    request.bytes.insert(request.bytes.end(), {value, value, value, 255});
  return request;
}

class ReadText : public ::testing::Test {
 protected:
  void SetUp() override { use(detector_stand_in(), recogniser_stand_in()); }

  // Only pins the models: nothing reaches the disk before `install`, and `state_` keeps whatever
  // it has loaded. It also rebuilds `setup_`, so a test that overrides a field of it must do so
  // after this call.
  void use(const models::Bytes& detector, const models::Bytes& recogniser) {
    detector_ = detector;
    recogniser_ = recogniser;
    setup_ = {.resource_folder = folder_.lookup(),
              .models = {entry("det.onnx", detector), entry("rec.onnx", recogniser)},
              .characters = kCharacters,
              .runtime = models::fetched_runtime};
  }

  void install() {
    folder_.write("ai/det.onnx", detector_);
    folder_.write("ai/rec.onnx", recogniser_);
  }

  models::ResourceFolder folder_{"ai"};
  models::Bytes detector_;
  models::Bytes recogniser_;
  OcrSetup setup_;
  OcrState state_;
};

TEST_F(ReadText, DetectsReadsAndKeepsBothModels) {
  install();
  auto answer = read_text(state_, setup_, solid(20, 20, 0));
  ASSERT_TRUE(answer) << answer.error().message;
  // The detector marks the whole black square, and every column then scores class 1. The repeats
  // collapse into a single "A".
  EXPECT_EQ(answer.value().text, "A");
  // Scores (−1, 1, 0, …): the softmax of class 1 over 98 zeros and e^−2.
  const float expected = 1.0F / (1.0F + std::exp(-2.0F) + 98.0F * std::exp(-1.0F));
  // In numbers: 1 / (1 + 0.135 + 36.05) is about 0.0269. The low value is right for this model,
  // since 98 zero scores share the softmax.
  EXPECT_NEAR(answer.value().confidence, expected, 1e-5F);
  EXPECT_TRUE(state_.detector && state_.recogniser);

  // A light picture reads nothing: the text is empty and the confidence 0.
  auto light = read_text(state_, setup_, solid(10, 10, 255));
  // The detector marks nothing here, so the area falls back to the whole picture. The recogniser
  // still runs and answers blanks.
  ASSERT_TRUE(light) << light.error().message;
  EXPECT_EQ(light.value().text, "");
  EXPECT_EQ(light.value().confidence, 0.0F);
}

TEST_F(ReadText, ASecondRequestAfterAFailedLoadLoadsAgain) {
  // Nothing is installed yet. The message names the detector although both files are missing,
  // which pins the order of loading.
  auto missing = read_text(state_, setup_, solid(10, 10, 0));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ErrorKind::unavailable);
  EXPECT_EQ(missing.error().message, "det.onnx is missing");
  EXPECT_FALSE(state_.detector);

  // The same `state_` is used on purpose: a failure must not be remembered there, or the files
  // written now would never be tried.
  install();
  auto loaded = read_text(state_, setup_, solid(10, 10, 0));
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(loaded.value().text, "A");
}

TEST_F(ReadText, ReleaseEmptiesBothSlotsAndNeedsNothingLoaded) {
  // Releasing a state that never loaded anything must do no harm, and the last request below shows
  // that a released state can load again.
  release_ocr(state_);
  install();
  ASSERT_TRUE(read_text(state_, setup_, solid(10, 10, 0)));
  release_ocr(state_);
  EXPECT_FALSE(state_.detector || state_.recogniser);
  EXPECT_TRUE(read_text(state_, setup_, solid(10, 10, 0)));
}

TEST_F(ReadText, RefusesFilesAndFolders) {
  auto altered = recogniser_stand_in();
  // Flipping one bit keeps the file's size as pinned, so only the checksum can tell the
  // difference. The files are written by hand because `install` would write the unaltered
  // recogniser.
  altered[altered.size() / 2] ^= 1;
  folder_.write("ai/det.onnx", detector_);
  folder_.write("ai/rec.onnx", altered);
  auto checksum = read_text(state_, setup_, solid(10, 10, 0));
  ASSERT_FALSE(checksum);
  EXPECT_EQ(checksum.error().message, "rec.onnx failed its checksum");
  EXPECT_TRUE(state_.detector);  // the detector that loaded stays loaded
  EXPECT_FALSE(state_.recogniser);

  const auto garbage = models::Bytes{1, 2, 3};
  // Pins the garbage itself, so its checksum now matches and the failure moves on to opening the
  // model.
  use(detector_, garbage);
  folder_.write("ai/rec.onnx", garbage);
  auto unopened = read_text(state_, setup_, solid(10, 10, 0));
  ASSERT_FALSE(unopened);
  EXPECT_EQ(unopened.error().code, ErrorKind::unavailable);
  EXPECT_TRUE(unopened.error().message.starts_with("OCR model ocrRecognitionEn could not be opened: "))
      << unopened.error().message;

  // The recogniser has still not loaded, so this request needs the folder again and meets the
  // failing lookup.
  setup_.resource_folder = []() -> models::ModelResult<std::filesystem::path> {
    return models::unavailable("the program's path could not be read");
  };
  auto nowhere = read_text(state_, setup_, solid(10, 10, 0));
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().message, "no resource folder: the program's path could not be read");
}

struct BrokenModel {
  const char* name;
  models::Bytes detector;
  models::Bytes recogniser;
  const char* message;
};

TEST_F(ReadText, AnswersOfTheWrongShapeFail) {
  const std::vector<BrokenModel> cases = {
      {"detector map of one row", detector_stand_in({1, 2}), recogniser_stand_in(),
       "detector answered 32 values, expected 1024"},
      {"recogniser of one number", detector_stand_in(), scalar_recogniser(), "recognizer output has no dimensions"},
      {"recogniser of no values", detector_stand_in(), empty_recogniser(),
       "recognizer answered 0 values, expected 48 ([1, 3, 48, 0])"},
  };
  for (const auto& c : cases) {
    // Each case needs its own state: a model kept from the case before would answer in place of
    // the one just installed.
    OcrState state;
    use(c.detector, c.recogniser);
    install();
    // The 10 × 10 picture is padded to 32 × 32, hence 1024 expected map values; averaging the rows
    // away leaves 32.
    auto answer = read_text(state, setup_, solid(10, 10, 0));
    ASSERT_FALSE(answer) << c.name;
    EXPECT_EQ(answer.error().code, ErrorKind::failed) << c.name;
    EXPECT_EQ(answer.error().message, c.message) << c.name;
  }
}

TEST(DetectorInput, PadsToMultiplesOf32WithWhite) {
  EXPECT_EQ(detector_side(1), 32U);
  EXPECT_EQ(detector_side(32), 32U);
  EXPECT_EQ(detector_side(33), 64U);
  const auto input = detector_input(solid(10, 10, 0).bytes, 10, 10);
  // Channels come first: three planes of 32 × 32 = 1024 values, so plane c starts at c × 1024.
  ASSERT_EQ(input.size(), 3U * 32 * 32);
  const float black_red = -0.485F / 0.229F;
  const float white[3] = {2.2489083F, 2.4285715F, 2.64F};
  EXPECT_FLOAT_EQ(input[0], black_red);
  // Row 9, column 9 is the picture's last pixel; one step right or down begins the padding.
  EXPECT_FLOAT_EQ(input[9 * 32 + 9], black_red);
  for (std::size_t c = 0; c < 3; ++c) {
    // White is normalised like any pixel, for red (1 − 0.485) / 0.229 = 2.2489. Index 10 is row 0,
    // column 10, and 320 is row 10, column 0.
    EXPECT_NEAR(input[c * 1024 + 10], white[c], 1e-5F) << c;    // right of the picture
    EXPECT_NEAR(input[c * 1024 + 320], white[c], 1e-5F) << c;   // below it
    EXPECT_NEAR(input[c * 1024 + 1023], white[c], 1e-5F) << c;  // the far corner
  }
}

TEST(TextArea, WidensTheMarkedCoreAndCutsToThePicture) {
  struct Case {
    const char* name;
    std::uint32_t left, top, right, bottom;  // marked values, inclusive; left > right: none
    std::uint32_t width, height;             // the picture in a 64 × 32 map
    TextArea area;
  };
  // A 20 × 6 core widens by ceil(120 × 1.5 / 52) = 4 on every side.
  const std::vector<Case> cases = {
      {"no value reaches 0.3: the whole picture", 1, 0, 0, 0, 50, 20, {0, 0, 50, 20}},
      {"a core inside the picture", 10, 8, 29, 13, 50, 20, {6, 4, 28, 14}},
      {"a core at the corner stays inside the map", 0, 0, 19, 5, 50, 20, {0, 0, 24, 10}},
      {"a core past the picture's edge", 40, 14, 59, 19, 50, 20, {36, 10, 14, 10}},
      {"a core wholly in the padding", 60, 25, 63, 31, 50, 20, {49, 19, 1, 1}},
  };
  for (const auto& c : cases) {
    std::vector<float> map(std::size_t{64} * 32, 0.29F);
    // The fields are unsigned, so an empty mark is written as left > right and skips the loop.
    // Marked values are exactly 0.3 and the others 0.29, which pins the threshold as inclusive.
    for (std::uint32_t y = c.top; y <= c.bottom && c.left <= c.right; ++y)
      for (std::uint32_t x = c.left; x <= c.right; ++x) map[y * 64 + x] = 0.3F;
    // An area is left, top, width and height. The core at 40 to 59 widens to start at 36 and is
    // cut at the picture's width of 50, leaving 14. A core wholly outside collapses to the last
    // pixel, so the area never becomes empty.
    EXPECT_EQ(text_area(map, 64, 32, c.width, c.height), c.area) << c.name;
  }
  // A value that is not a number marks nothing.
  std::vector<float> unknown(std::size_t{64} * 32, kNaN);
  EXPECT_EQ(text_area(unknown, 64, 32, 50, 20), (TextArea{0, 0, 50, 20}));
}

TEST(RecogniserWidth, FollowsTheAspectWithinItsBounds) {
  EXPECT_EQ(recogniser_width({0, 0, 100, 20}), 240U);
  // The height is scaled to 48, so 5 × 48 / 40 would give 6; the result is raised to 8.
  EXPECT_EQ(recogniser_width({0, 0, 5, 40}), 8U);
  EXPECT_EQ(recogniser_width({0, 0, 3000, 1}), kRecogniserWidthCap);
  // 3 × 48 / 2 = 72. Dividing 3 by 2 in whole numbers first would give 48.
  EXPECT_EQ(recogniser_width({0, 0, 3, 2}), 72U);
}

TEST(RecogniserInput, SamplesTheAreaAtTheNearestPixel) {
  // A 4 × 2 picture whose pixel (x, y) has red 10 x + 100 y; the area is its
  // right half, read 8 columns wide.
  models::PictureRequest picture{1, 4, 2, {}};
  for (std::uint8_t y = 0; y < 2; ++y)
    for (std::uint8_t x = 0; x < 4; ++x)
      picture.bytes.insert(picture.bytes.end(), {std::uint8_t(10 * x + 100 * y), 0, 255, 255});
  // The arguments after the bytes are the picture's width, the area and the output width. The two
  // source columns x = 2 and x = 3 are stretched over 8, the two rows over 48.
  const auto input = recogniser_input(picture.bytes, 4, {2, 0, 2, 2}, 8);
  ASSERT_EQ(input.size(), 3U * 48 * 8);
  // Maps 0 to −1 and 255 to 1, unlike the detector's mean and deviation for each channel.
  const auto red = [](int v) { return (static_cast<float>(v) / 255.0F - 0.5F) * 2.0F; };
  EXPECT_FLOAT_EQ(input[0], red(20));            // row 0, column 0
  EXPECT_FLOAT_EQ(input[7], red(30));            // row 0, column 7
  // The last row and column come from pixel (3, 1), whose red is 30 + 100 = 130.
  EXPECT_FLOAT_EQ(input[47 * 8 + 7], red(130));  // row 47, column 7
  EXPECT_FLOAT_EQ(input[384], -1.0F);            // green
  EXPECT_FLOAT_EQ(input[768], 1.0F);             // blue
}

TEST(DecodeText, GreedyCtcOverRowsOfScores) {
  const std::vector<std::string> characters = {"H", "i", " "};
  // One row a step over the classes blank, H, i, space and one past the list.
  const auto logits = [](std::size_t best) {
    std::vector<float> row(5, 0.0F);
    row[best] = 5.0F;
    return row;
  };
  const auto rows = [](std::initializer_list<std::vector<float>> list) {
    std::vector<float> all;
    for (const auto& row : list) all.insert(all.end(), row.begin(), row.end());
    return all;
  };
  const float softmax_best = std::exp(5.0F) / (std::exp(5.0F) + 4.0F);

  // The first two H steps are one letter held; the blank between makes the next H a new letter.
  const auto hhi = decode_text(rows({logits(1), logits(1), logits(0), logits(1), logits(2)}), 5, 5, characters);
  EXPECT_EQ(hhi.text, "HHi");
  EXPECT_NEAR(hhi.confidence, softmax_best, 1e-6F);

  // Class 4 would be character 3 of a list that ends at 2, so it adds no text. With no letter
  // kept, the confidence must be 0 and not 0 / 0.
  const auto nothing = decode_text(rows({logits(0), logits(4), logits(0)}), 3, 5, characters);
  EXPECT_EQ(nothing.text, "");
  EXPECT_EQ(nothing.confidence, 0.0F);

  // Rows that are already distributions are taken as they are.
  const auto probabilities =
      decode_text(rows({{0.01F, 0.96F, 0.01F, 0.01F, 0.01F}, {0.0F, 0.0F, 0.0F, 0.9F, 0.1F}}), 2, 5, characters);
  EXPECT_EQ(probabilities.text, "H ");
  // A second softmax would flatten these values; the mean of 0.96 and 0.9 shows that they were
  // used unchanged.
  EXPECT_NEAR(probabilities.confidence, (0.96F + 0.9F) / 2.0F, 1e-6F);

  // Scores that are not numbers never win; a row of nothing else is a blank.
  const auto unknown = decode_text(
      rows({{kNaN, 1.0F, kNaN, 0.0F, 0.0F}, {kNaN, kNaN, kNaN, kNaN, kNaN}, {0.0F, 2.0F, kNaN, 0.0F, 0.0F}}), 3, 5,
      characters);
  // The middle row counts as a blank, which is why the H after it is a second letter.
  EXPECT_EQ(unknown.text, "HH");
  EXPECT_FALSE(std::isnan(unknown.confidence));

  // Ties go to the last class; a single class is the blank alone.
  EXPECT_EQ(decode_text(rows({{0.0F, 3.0F, 3.0F, 0.0F, 0.0F}}), 1, 5, characters).text, "i");
  EXPECT_EQ(decode_text(std::vector<float>{7.0F, 7.0F}, 2, 1, characters).text, "");
}

}  // namespace
}  // namespace marrowlace::ocr
