/*
 * Covers the thread count rule and whole sessions on small models generated in memory, run by the
 * real library. The fixture takes the runtime from the process-wide slot, and its helpers open a
 * session with one intra-op thread and make run handles. The tests check computed values, the
 * error kind and text for bad names, inputs and model bytes, and a run ended from a second thread.
 */
#include "models/runtime/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "models/runtime/onnx_writer.h"
#include "models/runtime/runtime_test_support.h"

namespace marrowlace::models {
namespace {

TEST(ThreadCountFor, IsHalfTheProcessorsWithinOneToSix) {
  // Covers the unknown count, zero, an odd number rounded down (13 gives 6), and both limits: 3
  // still gives 1, and from 12 on the answer stays 6.
  const std::vector<std::pair<std::optional<unsigned>, int>> cases = {
      {std::nullopt, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 4}, {12, 6}, {13, 6}, {16, 6}, {32, 6}};
  for (const auto& [processors, threads] : cases) {
    EXPECT_EQ(thread_count_for(processors), threads) << (processors ? std::to_string(*processors) : "unknown");
  }
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Through the shared slot, fixture tests that run in one process load the library once between
    // them.
    auto loaded =
        runtime_slot().get([] { return load_onnx_runtime(fetched_runtime_folder(), fetched_runtime_entry()); });
    ASSERT_TRUE(loaded) << loaded.error().message;
    runtime_ = loaded.value();
  }

  Session open(const Bytes& model) {
    auto session = create_session(*runtime_, model, 1);
    EXPECT_TRUE(session) << session.error().message;
    return std::move(session).value();
  }

  std::shared_ptr<RunHandle> handle() {
    auto created = RunHandle::create(*runtime_);
    EXPECT_TRUE(created);
    return created.value();
  }

  const OnnxRuntime* runtime_ = nullptr;
};

TEST_F(SessionTest, RunsTheSubjectStandInToASigmoidOfTheMeanColour) {
  constexpr std::int64_t kSide = 3;
  constexpr float kThreshold = 0.5F;
  constexpr float kGain = 8.0F;
  Session session = open(onnx::subject_stand_in(kSide, "input_image", "output_image", kThreshold, kGain));
  EXPECT_EQ(session.input_names(), std::vector<std::string>{"input_image"});
  EXPECT_EQ(session.output_names(), std::vector<std::string>{"output_image"});

  // Planes red, green, blue; pixels from dark to light, one of them tinted.
  FloatTensor input{{1, 3, kSide, kSide}, {}};
  const std::size_t plane = kSide * kSide;
  input.values.resize(3 * plane);
  for (std::size_t p = 0; p < plane; ++p) {
    // With 9 pixels the level rises by 0.125 from 0 to exactly 1.
    const float level = static_cast<float>(p) / static_cast<float>(plane - 1);
    input.values[p] = level;
    input.values[plane + p] = level;
    // Pixel 4 has level 0.5, and full blue lifts its mean to 2/3, so its expected output is about
    // 0.79 instead of 0.5. A model that ignored the blue plane would fail here.
    input.values[2 * plane + p] = p == 4 ? 1.0F : level;
  }
  // The temporary shared pointer lives until the end of the statement, so the handle outlasts the
  // run.
  auto output = session.run("input_image", input, "output_image", *handle());
  ASSERT_TRUE(output) << output.error().message;
  EXPECT_EQ(output.value().shape, (std::vector<std::int64_t>{1, 1, kSide, kSide}));
  ASSERT_EQ(output.value().values.size(), plane);
  for (std::size_t p = 0; p < plane; ++p) {
    const float mean = (input.values[p] + input.values[plane + p] + input.values[2 * plane + p]) / 3.0F;
    const float expected = 1.0F / (1.0F + std::exp(-kGain * (mean - kThreshold)));
    EXPECT_NEAR(output.value().values[p], expected, 1e-5) << "pixel " << p;
  }
  // At the ends the mean is 0 and 1, which gives about 0.018 and 0.982. These bounds do not rest
  // on the formula repeated above.
  EXPECT_LT(output.value().values[0], 0.05F);
  EXPECT_GT(output.value().values[plane - 1], 0.95F);
}

TEST_F(SessionTest, NamesAnOutputTheModelLacks) {
  Session session = open(onnx::subject_stand_in(1, "input_image", "output_image", 0.5F, 1.0F));
  auto output = session.run("input_image", {{1, 3, 1, 1}, {0, 0, 0}}, "mask", *handle());
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error().code, ErrorKind::failed);
  EXPECT_EQ(output.error().message, "the model has no output named mask");
}

TEST_F(SessionTest, PassesOnTheRuntimesTextForAWrongInput) {
  Session session = open(onnx::subject_stand_in(2, "input_image", "output_image", 0.5F, 1.0F));
  // The model is built for side 2 and the input has side 1. The output name is right, so the
  // request gets past the name check and the runtime itself refuses it.
  auto output = session.run("input_image", {{1, 3, 1, 1}, {0, 0, 0}}, "output_image", *handle());
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error().code, ErrorKind::failed);
  // The wording is the runtime's own, so only its presence is checked.
  EXPECT_FALSE(output.error().message.empty());
}

TEST_F(SessionTest, RefusesBytesThatAreNoModel) {
  const Bytes garbage = {0x08, 0x07, 0xff, 0xff, 0x3a, 0x10};
  auto session = create_session(*runtime_, garbage, 1);
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().code, ErrorKind::unavailable);
  EXPECT_EQ(session.error().message.rfind("the model could not be opened: ", 0), 0U) << session.error().message;
}

FloatTensor identity(std::int64_t n) {
  FloatTensor t{{n, n}, std::vector<float>(static_cast<std::size_t>(n * n), 0.0F)};
  // The diagonal sits at i * n + i: for n = 2, at indexes 0 and 3 of 4.
  for (std::int64_t i = 0; i < n; ++i) t.values[static_cast<std::size_t>(i * n + i)] = 1.0F;
  return t;
}

// A run ended from another thread answers "cancelled", and the session runs
// the next request as if nothing had happened.
TEST_F(SessionTest, EndsARunMidwayAndStaysUsable) {
  Session session = open(onnx::slow_stand_in(1000));
  auto running = handle();
  std::atomic<bool> started = false;
  // A starting value of another kind than "cancelled", so the checks below pass only if the worker
  // has stored its answer.
  ModelResult<FloatTensor> cancelled = failed("not run");
  std::thread worker([&] {
    const FloatTensor big = identity(768);
    // Set after the large matrix is built, so the wait below is not spent on building it.
    started = true;
    cancelled = session.run("x", big, "y", *running);
  });
  while (!started) std::this_thread::yield();
  // Give the run a moment to get under way; the outcome is the same if the
  // flag is seen before the first product.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  running->terminate();
  // The result is a plain variable written by the worker, so it may be read only after the join.
  worker.join();
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().code, ErrorKind::cancelled);
  EXPECT_EQ(cancelled.error().message, "cancelled");

  // A fresh handle is needed, because the ended one would cancel this run too.
  auto next = session.run("x", identity(2), "y", *handle());
  ASSERT_TRUE(next) << next.error().message;
  EXPECT_EQ(next.value().values, identity(2).values);
}

}  // namespace
}  // namespace marrowlace::models
