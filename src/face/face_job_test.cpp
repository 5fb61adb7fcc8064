/*
 * Tests the face request checks and the detector job. The request cases are a table and need no
 * model. The job tests build two small ONNX models in memory, pin them by their own checksums and
 * run them through the runtime with a fresh state per test. These models' logits follow from the
 * brightness of the input, so expected values can be worked out by hand. Failures are brought
 * about by changing the setup or the files between jobs.
 */
#include "face/face_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "models/runtime/job_test_support.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::face {
namespace {

using models::ErrorKind;

// One run's body is three channels of four-byte floats: 442,368 bytes here and 196,608 for the
// short-range model.
constexpr std::uint64_t kFullBytes = 12 * 192 * 192;
constexpr std::uint64_t kShortBytes = 12 * 128 * 128;

const models::face::Models kSizes{{"full.onnx", "", 192, 2304}, {"short.onnx", "", 128, 896}};

struct RequestCase {
  std::string name;
  bool raw;
  std::optional<std::string> plan;
  std::int64_t length;
  std::string message;  // empty: accepted
  std::vector<std::size_t> runs = {};
};

TEST(FaceRequest, ChecksTheBodyHeaderPlanAndLengthInOrder) {
  std::string nine_full = "full";
  for (int i = 0; i < 8; ++i) nine_full += ",full";
  // The fifth piece is misspelt and the count is also nine, so the expected message shows that
  // names are judged before the count.
  const std::string nine_one_unknown = "full,full,full,full,fulll,full,full,full,full";
  const std::vector<RequestCase> cases = {
      {"blank after the comma", true, "full, short", kFullBytes + kShortBytes, "", {kFullRange, kShortRange}},
      {"tabs around a piece", true, "\tshort\t", kShortBytes, "", {kShortRange}},
      {"eight runs", true, "full,full,full,full,full,full,full,full", 8 * kFullBytes, "",
       std::vector<std::size_t>(8, kFullRange)},
      {"JSON body without header", false, std::nullopt, 0, "expected raw tensor bytes"},
      {"JSON body with a plan", false, "short", 0, "expected raw tensor bytes"},
      {"no header", true, std::nullopt, kShortBytes, "missing x-vq-plan header"},
      {"control character", true, "short\n", kShortBytes, "missing x-vq-plan header"},
      {"not ASCII", true, "sh\xc3\xb6rt", kShortBytes, "missing x-vq-plan header"},
      {"empty", true, "", 0, "unknown face model in plan"},
      {"trailing comma", true, "full,", kFullBytes, "unknown face model in plan"},
      {"capitalised", true, "Full", kFullBytes, "unknown face model in plan"},
      {"nine runs", true, nine_full, 9 * kFullBytes, "plan must have 1\u20138 runs"},
      {"nine with one unknown", true, nine_one_unknown, 9 * kFullBytes, "unknown face model in plan"},
      {"one byte short", true, "full,short", kFullBytes + kShortBytes - 1, "face input bytes do not match the plan"},
      {"one byte over", true, "short", kShortBytes + 1, "face input bytes do not match the plan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const models::Bytes body(static_cast<std::size_t>(c.length));
    models::RequestHeaders headers;
    if (c.plan) headers["x-vq-plan"] = *c.plan;
    const auto raw = c.raw ? std::optional<std::span<const std::uint8_t>>(body) : std::nullopt;
    auto plan = read_face_request(raw, headers, kSizes);
    if (c.message.empty()) {
      ASSERT_TRUE(plan) << plan.error().message;
      EXPECT_EQ(plan.value(), c.runs);
    } else {
      ASSERT_FALSE(plan);
      EXPECT_EQ(plan.error().code, ErrorKind::invalid);
      EXPECT_EQ(plan.error().message, c.message);
    }
  }
}

// The index counts floats, not bytes. Copying avoids reading a float through a byte pointer that
// may not be aligned.
float float_at(const models::Bytes& bytes, std::size_t index) {
  float value = 0;
  std::memcpy(&value, bytes.data() + 4 * index, 4);
  return value;
}

class FaceJob : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each pair is a layer's stride and its anchors per cell: (192 / 4)² × 1 = 2,304 here, and
    // (128 / 8)² × 2 + (128 / 16)² × 6 = 512 + 384 = 896 for the short-range model.
    full_ = models::onnx::face_stand_in(192, {{4, 1}}, "input", "regressors", "scores", 0.5F, 10.0F);
    short_ = models::onnx::face_stand_in(128, {{8, 2}, {16, 6}}, "input", "regressors", "scores", 0.5F, 10.0F);
    // Checksums are taken from the bytes just built, so the installed files pass the pin check
    // unless a test alters or omits them.
    setup_.models = {{"full.onnx", models::sha256_hex(full_), 192, 2304},
                     {"short.onnx", models::sha256_hex(short_), 128, 896}};
    setup_.input = "input";
    setup_.outputs = {"regressors", "scores"};
    setup_.resource_folder = folder_.lookup();
    setup_.runtime = models::fetched_runtime;
  }

  void install() {
    folder_.write("face/full.onnx", full_);
    folder_.write("face/short.onnx", short_);
  }

  // A dark full-range tensor, then a short-range one with a bright 32-pixel
  // square centred on (60, 60).
  static models::Bytes dark_then_square() {
    // The vector starts as the whole full-range tensor; the short-range values are appended by
    // channel, row and column, matching the plan order that run uses.
    std::vector<float> values(3 * 192 * 192, -1.0F);
    for (int c = 0; c < 3; ++c) {
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          // 44 to 75 is 32 pixels a side, and 7 × 8 + 4 = 60 is the centre of cell (7, 7) at
          // stride 8.
          const bool inside = x >= 44 && x < 76 && y >= 44 && y < 76;
          values.push_back(inside ? 1.0F : -1.0F);
        }
      }
    }
    models::Bytes body(values.size() * 4);
    std::memcpy(body.data(), values.data(), body.size());
    return body;
  }

  models::ModelResult<Bytes> run(const models::Bytes& body) {
    return find_faces(state_, {kFullRange, kShortRange}, body, setup_);
  }

  models::ResourceFolder folder_{"face"};
  models::Bytes full_;
  models::Bytes short_;
  FaceSetup setup_;
  FaceState state_;
};

TEST_F(FaceJob, RunsBothDetectorsThroughTheRuntimeInPlanOrder) {
  install();
  auto answer = run(dark_then_square());
  ASSERT_TRUE(answer) << answer.error().message;
  const auto& bytes = answer.value();
  // Each anchor gives 17 floats of four bytes: 2,304 × 68 = 156,672 and 896 × 68 = 60,928.
  ASSERT_EQ(bytes.size(), 156'672U + 60'928U);
  // Dark everywhere: every full-range logit is 10 × (−1 − 0.5).
  for (std::size_t a = 0; a < 2304; ++a) ASSERT_FLOAT_EQ(float_at(bytes, a * 17 + 16), -15.0F) << a;
  // The square fills the window of cell (7, 7) of the stride-8 layer,
  // anchors 238 and 239: logit 10 × (1 − 0.5), the constant box of 32 pixels.
  const std::size_t short_start = 2304 * 17;
  // Row 7 of 16 cells, column 7, two anchors a cell: (7 × 16 + 7) × 2 = 238, and the second is
  // 239.
  for (const std::size_t anchor : {238U, 239U}) {
    const std::size_t at = short_start + anchor * 17;
    EXPECT_FLOAT_EQ(float_at(bytes, at + 16), 5.0F);
    EXPECT_FLOAT_EQ(float_at(bytes, at + 2), 32.0F);
    EXPECT_FLOAT_EQ(float_at(bytes, at + 3), 32.0F);
  }
  float best = -100;
  for (std::size_t a = 0; a < 896; ++a) best = std::max(best, float_at(bytes, short_start + a * 17 + 16));
  EXPECT_FLOAT_EQ(best, 5.0F);
  ASSERT_TRUE(state_.models.has_value());
  EXPECT_EQ(state_.models->short_range.intra_threads(), 2);
}

// A failed load is written once and remembered: the next job answers the
// same at once without reading the disk, until a release forgets it.
TEST_F(FaceJob, RemembersAFailedLoadUntilTheRelease) {
  // Only the full-range file is there, so the load gets past it and fails on the second.
  folder_.write("face/full.onnx", full_);
  const auto body = dark_then_square();
  ::testing::internal::CaptureStderr();
  auto missing = run(body);
  // Both files exist before the second job, so an unchanged answer can come only from the
  // remembered failure.
  install();
  auto again = run(body);
  const std::string written = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ErrorKind::unavailable);
  EXPECT_EQ(missing.error().message, "short.onnx is missing");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, ErrorKind::unavailable);
  EXPECT_EQ(again.error().message, "short.onnx is missing");
  EXPECT_EQ(written, "[marrowlace] face models unavailable: short.onnx is missing\n");

  release_face_models(state_);
  EXPECT_FALSE(state_.failure.has_value());
  auto loaded = run(body);
  EXPECT_TRUE(loaded) << loaded.error().message;
}

TEST_F(FaceJob, RefusesAnAlteredModel) {
  install();
  auto altered = full_;
  // One flipped bit keeps the length the same, so it is the checksum that has to tell.
  altered[altered.size() / 2] ^= 0x01;
  folder_.write("face/full.onnx", altered);
  auto answer = run(dark_then_square());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::unavailable);
  EXPECT_EQ(answer.error().message, "full.onnx failed its checksum");
  EXPECT_FALSE(state_.models.has_value());
}

TEST_F(FaceJob, AMissingResourceFolderIsNotRemembered) {
  install();
  // The models are installed, so only the folder lookup can fail; that path returns before a
  // failure is stored.
  setup_.resource_folder = []() -> models::ModelResult<std::filesystem::path> {
    return models::unavailable("the program's path could not be read");
  };
  auto answer = run(dark_then_square());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message, "no resource folder: the program's path could not be read");
  EXPECT_FALSE(state_.failure.has_value());
}

// The release is asked for while the job loads its models: it waits for the
// job, whose answer still arrives, and then drops what the job loaded.
TEST_F(FaceJob, AReleaseDuringAJobWaitsForIt) {
  install();
  std::thread release;
  setup_.runtime = [&](const std::filesystem::path& folder) {
    // The job holds the models lock while it calls this, so the release has to wait. It needs its
    // own thread: locking a std::mutex again on the thread that owns it is undefined behaviour.
    release = std::thread([this] { release_face_models(state_); });
    return models::fetched_runtime(folder);
  };
  auto answer = run(dark_then_square());
  // Joined before the state is read, so the release has finished and the check needs no lock.
  release.join();
  EXPECT_TRUE(answer) << answer.error().message;
  EXPECT_FALSE(state_.models.has_value());
}

TEST_F(FaceJob, ARunFailsOnOutputsThatDoNotFitAndTheModelsStayLoaded) {
  install();
  // The model still answers 896 × 16 = 14,336 regressor values while 895 × 16 = 14,320 are
  // expected; the full-range run ahead of it passes.
  setup_.models.short_range.anchors = 895;
  auto miscounted = run(dark_then_square());
  ASSERT_FALSE(miscounted);
  EXPECT_EQ(miscounted.error().code, ErrorKind::failed);
  EXPECT_EQ(miscounted.error().message, "the face model answered 14336 values, expected 14320");
  EXPECT_TRUE(state_.models.has_value());

  setup_.models.short_range.anchors = 896;
  setup_.outputs.scores = "logits";
  auto unnamed = run(dark_then_square());
  ASSERT_FALSE(unnamed);
  EXPECT_EQ(unnamed.error().code, ErrorKind::failed);
  EXPECT_EQ(unnamed.error().message, "the face model has no output named logits");
  EXPECT_FALSE(state_.failure.has_value());

  // Called directly, since the job cuts each tensor to the right size itself; one float too few
  // must be refused before the session runs.
  auto wrong_size = run_face_model(*state_.models, kShortRange, std::vector<float>(3 * 128 * 128 - 1), setup_);
  ASSERT_FALSE(wrong_size);
  EXPECT_EQ(wrong_size.error().code, ErrorKind::invalid);
  EXPECT_EQ(wrong_size.error().message, "face input has the wrong size");
}

}  // namespace
}  // namespace marrowlace::face
