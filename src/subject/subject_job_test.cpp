/*
 * Tests the background-removal job from request to mask bytes with a small generated model, run
 * through the real runtime from a test resource folder. The fixture records the progress events of
 * each request, and the tests use their order to tell a fresh load from a reused model or a
 * remembered failure. Hooks on those events cancel or replace a job at an exact stage without a
 * second thread. The input preparation is also checked directly, pixel by pixel.
 */
#include "subject/subject_job.h"

#include <gtest/gtest.h>

#include <cstring>

#include "models/runtime/job_test_support.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::subject {
namespace {

using models::ErrorKind;

// Both the test picture and the model's input have this side, so the mask can be checked pixel for
// pixel.
constexpr std::uint32_t kSide = 4;

struct Event {
  std::string stage;
  float fraction;
  bool operator==(const Event&) const = default;
};

class SubjectJob : public ::testing::Test {
 protected:
  void SetUp() override {
    // Bright means subject: sigmoid(4 × mean of the normalised colour).
    model_ = models::onnx::subject_stand_in(kSide, "input_image", "output_image", 0.0F, 4.0F);
    // Checksum and size are taken from the generated bytes, so the entry matches the model until a
    // test changes one of them.
    setup_.model = {.file = "stand-in.onnx",
                    .sha256 = models::sha256_hex(model_),
                    .bytes = model_.size(),
                    .input_size = kSide,
                    .input = "input_image",
                    .output = "output_image"};
    setup_.resource_folder = folder_.lookup();
    setup_.runtime = models::fetched_runtime;
  }

  // Left to each test, so that a test can also leave the file out or write altered bytes.
  void install(const models::Bytes& bytes) { folder_.write("subject/" + setup_.model.file, bytes); }

  // Keeps only the events of the latest request. The hook runs inside the job's own progress call,
  // so whatever it does takes effect before the job's next step.
  models::ModelResult<Bytes> find(std::uint32_t job, const std::function<void(const Event&)>& on_event = {}) {
    events_.clear();
    return find_subject(state_, models::half_black(job, kSide), setup_, [&](std::string_view stage, float fraction) {
      events_.push_back({std::string(stage), fraction});
      if (on_event) on_event(events_.back());
    });
  }

  models::ResourceFolder folder_{"subject"};
  models::Bytes model_;
  SubjectSetup setup_;
  SubjectState state_;
  std::vector<Event> events_;
};

const std::vector<Event> kLoadingRun = {
    {"preparing", 0.05F}, {"loading", 0.1F}, {"finding", 0.2F}, {"finishing", 0.9F}, {"finishing", 1.0F}};
const std::vector<Event> kLoadedRun = {
    {"preparing", 0.05F}, {"finding", 0.2F}, {"finishing", 0.9F}, {"finishing", 1.0F}};

float float_at(const Bytes& bytes, std::size_t offset) {
  float value = 0;
  // Copies the bytes, because reading them through a float pointer would break the aliasing rules.
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST_F(SubjectJob, RunsTheStandInThroughTheRuntimeAndAnswersTheMask) {
  install(model_);
  auto answer = find(1);
  ASSERT_TRUE(answer) << answer.error().message;
  EXPECT_EQ(events_, kLoadingRun);
  const Bytes& bytes = answer.value();
  // The header takes 20 bytes: the four letters, the two sides at 4 and 8, and two floats at 12
  // and 16. One byte for each of the 16 pixels follows, 36 in all.
  ASSERT_EQ(bytes.size(), 20U + kSide * kSide);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VQM1");
  // Reads the lowest byte only, which is enough for a side of 4.
  EXPECT_EQ(bytes[4], kSide);
  EXPECT_EQ(bytes[8], kSide);
  // sigmoid(4 × −1.99) and sigmoid(4 × 2.44), the stretched mask 0 and 255.
  EXPECT_NEAR(float_at(bytes, 12), 0.00035F, 0.0001F);
  EXPECT_NEAR(float_at(bytes, 16), 0.99994F, 0.0001F);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      // The left half of the picture is black and the right half white, so columns 0 and 1 are
      // background and columns 2 and 3 subject.
      EXPECT_EQ(bytes[20 + y * kSide + x], x < kSide / 2 ? 0 : 255) << x << "," << y;
    }
  }
  EXPECT_FALSE(state_.job.running());

  // The model stays loaded: the next job sends no "loading".
  ASSERT_TRUE(find(2));
  EXPECT_EQ(events_, kLoadedRun);
}

TEST_F(SubjectJob, ACancelEndsTheRunAndTheModelStaysUsable) {
  install(model_);
  auto cancelled = find(7, [this](const Event& e) {
    // "finding" is sent after the last check before the run, so this cancel has to be caught by
    // ending the run and by the check that follows it.
    if (e.stage != "finding") return;
    state_.job.cancel(8);  // another job's number does nothing
    state_.job.cancel(7);
  });
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().code, ErrorKind::cancelled);
  EXPECT_EQ(cancelled.error().message, "cancelled");
  EXPECT_EQ(events_.back(), (Event{"finding", 0.2F}));
  // The cancel ended only the run, so the next job sends no "loading".
  EXPECT_TRUE(state_.session.has_value());

  auto next = find(8);
  ASSERT_TRUE(next) << next.error().message;
  EXPECT_EQ(events_, kLoadedRun);
}

// A newer request replaces the slot while the older job runs: the older
// answers "cancelled" and its end leaves the newer job in the slot.
TEST_F(SubjectJob, ASecondRequestCancelsTheFirst) {
  install(model_);
  std::optional<models::JobTicket> second;
  auto first = find(1, [&](const Event& e) {
    // Takes the slot as a newer request would, while job 1 is about to run the model.
    if (e.stage == "finding") second = state_.job.start(2);
  });
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error().code, ErrorKind::cancelled);
  ASSERT_TRUE(second);
  // Job 1 has finished its own ticket by now, and that must not empty a slot which belongs to job
  // 2.
  EXPECT_EQ(state_.job.running(), 2U);
  // Calls the body directly because the second ticket is already in the slot; going through the
  // fixture's helper would start another one.
  auto answer = run_subject_job(state_, models::half_black(2, kSide), *second, setup_, [](std::string_view, float) {});
  EXPECT_TRUE(answer) << answer.error().message;
}

// A failed load is remembered: the next request fails at once with the same
// message, after "preparing" only, until a release forgets it.
TEST_F(SubjectJob, RemembersAFailedLoadUntilTheRelease) {
  // No model has been installed yet, so the load fails on the absent file.
  auto missing = find(1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ErrorKind::unavailable);
  EXPECT_EQ(missing.error().message, "stand-in.onnx is missing");
  EXPECT_EQ(events_, (std::vector<Event>{{"preparing", 0.05F}, {"loading", 0.1F}}));

  install(model_);  // not looked at again before the release
  auto again = find(2);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message, "stand-in.onnx is missing");
  // The remembered failure is returned before "loading" is sent, which shows that no second load
  // was tried.
  EXPECT_EQ(events_, (std::vector<Event>{{"preparing", 0.05F}}));

  release_subject(state_);
  auto loaded = find(3);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(events_, kLoadingRun);
}

TEST_F(SubjectJob, RefusesAnAlteredModel) {
  auto altered = model_;
  // Flips a single bit and keeps the length, so the size still agrees with the entry and only the
  // checksum can tell the difference.
  altered[altered.size() / 2] ^= 0x01;
  install(altered);
  auto answer = find(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::unavailable);
  EXPECT_EQ(answer.error().message, "stand-in.onnx failed its checksum");
  EXPECT_FALSE(state_.session.has_value());
}

TEST_F(SubjectJob, AMissingResourceFolderIsNotRemembered) {
  install(model_);
  setup_.resource_folder = []() -> models::ModelResult<std::filesystem::path> {
    return models::unavailable("the program's path could not be read");
  };
  auto answer = find(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::unavailable);
  EXPECT_EQ(answer.error().message, "no resource folder: the program's path could not be read");

  setup_.resource_folder = folder_.lookup();
  // Succeeds without a release in between, unlike a failed model load.
  ASSERT_TRUE(find(2));
  EXPECT_EQ(events_, kLoadingRun);
}

TEST_F(SubjectJob, AnOutputTheModelLacksFailsTheRunNotTheLoad) {
  install(model_);
  // The file itself still matches its checksum, so the load succeeds and the wrong name only shows
  // when the model is run.
  setup_.model.output = "mask";
  auto answer = find(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::failed);
  EXPECT_EQ(answer.error().message, "the model has no output named mask");
  EXPECT_FALSE(state_.failure.has_value());
}

TEST_F(SubjectJob, RefusesAnInputOfTheWrongSize) {
  install(model_);
  // A normal job first, to leave a loaded model in the state for the direct call below.
  ASSERT_TRUE(find(1));
  auto handle = models::RunHandle::create(state_.session->session.runtime());
  ASSERT_TRUE(handle);
  // 47 values where a side of 4 needs 48.
  auto run = run_subject_model(*state_.session, std::vector<float>(3 * kSide * kSide - 1), *handle.value());
  ASSERT_FALSE(run);
  EXPECT_EQ(run.error().code, ErrorKind::invalid);
  EXPECT_EQ(run.error().message, "model input has the wrong size");
}

TEST(PrepareSubjectInput, ComposesOverWhiteAndNormalises) {
  // Transparent: white whatever its colour; opaque: its own colour.
  const std::vector<std::uint8_t> pixels = {10, 20, 30, 0, 0, 0, 0, 255};
  const auto clear = prepare_subject_input(std::span(pixels).first(4), 1, 1, 1);
  // Red is white's 1.0 after composing, not 10 / 255, and comes out at about 2.25 with the default
  // scaling.
  EXPECT_FLOAT_EQ(clear[0], (1.0F - 0.485F) / 0.229F);
  EXPECT_FLOAT_EQ(clear[1], (1.0F - 0.456F) / 0.224F);
  EXPECT_FLOAT_EQ(clear[2], (1.0F - 0.406F) / 0.225F);
  const auto black = prepare_subject_input(std::span(pixels).last(4), 1, 1, 1);
  EXPECT_FLOAT_EQ(black[0], -0.485F / 0.229F);
  // Two pixels averaged into one: the planes are resampled before normalising.
  const auto both = prepare_subject_input(pixels, 2, 1, 1);
  // Blue is 1.0 for the transparent pixel and 0 for the black one, so the average is 0.5.
  // Averaging the stored values 30 and 0 without composing first would give about 0.06.
  EXPECT_FLOAT_EQ(both[2], (0.5F - 0.406F) / 0.225F);
  // Three planes of 3 × 3, enlarged from a picture of 2 × 1.
  EXPECT_EQ(prepare_subject_input(pixels, 2, 1, 3).size(), 27U);
  // A model taking (v − 128) / 256 on the pixel scale: white is just under a half.
  const models::subject::ChannelScaling halves{{128 / 255.0F, 128 / 255.0F, 128 / 255.0F},
                                               {256 / 255.0F, 256 / 255.0F, 256 / 255.0F}};
  // (1 − 128 / 255) / (256 / 255) is 127 / 256, about 0.496, which shows that the given scaling
  // replaces the default.
  EXPECT_FLOAT_EQ(prepare_subject_input(std::span(pixels).first(4), 1, 1, 1, halves)[0], 127.0F / 256.0F);
}

}  // namespace
}  // namespace marrowlace::subject
