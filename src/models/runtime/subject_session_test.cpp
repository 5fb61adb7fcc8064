/*
 * Checks the order of work and the errors of the session builder with a small generated model
 * instead of the real one. The fixture writes that model to a temporary folder when a test asks
 * for it, pins it by its own checksum and counts how often the runtime is requested. The count
 * shows whether a failure came before or after the runtime step.
 */
#include "models/runtime/subject_session.h"

#include <gtest/gtest.h>

#include "models/runtime/onnx_writer.h"
#include "models/runtime/runtime_test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::models {
namespace {

constexpr std::uint64_t kSide = 4;

class CreateSubjectSession : public ::testing::Test {
 protected:
  void SetUp() override {
    model_ = onnx::subject_stand_in(kSide, "input_image", "output_image", 0.5F, 4.0F);
    // The checksum is taken from the bytes as generated, so a test that changes `model_`
    // afterwards no longer matches the pin.
    pin_ = {.file = "subject-stand-in.onnx",
            .sha256 = sha256_hex(model_),
            .bytes = model_.size(),
            .input_size = kSide,
            .input = "input_image",
            .output = "output_image"};
  }

  ModelResult<SubjectModel> create() {
    return create_subject_session(folder_.path(), pin_, 1, [this] {
      ++runtime_asked_;
      return ensure_runtime(fetched_runtime_folder());
    });
  }

  TestFolder folder_;
  Bytes model_;
  subject::ModelEntry pin_;
  int runtime_asked_ = 0;
};

TEST_F(CreateSubjectSession, BuildsTheSessionFromThePinnedModel) {
  folder_.write(pin_.file, model_);
  auto model = create();
  ASSERT_TRUE(model) << model.error().message;
  EXPECT_EQ(runtime_asked_, 1);
  EXPECT_EQ(model.value().input, "input_image");
  EXPECT_EQ(model.value().output, "output_image");
  EXPECT_EQ(model.value().input_size, kSide);
  EXPECT_EQ(model.value().session.output_names(), std::vector<std::string>{"output_image"});
}

// A model that cannot be read or fails its pin is reported before the runtime
// is touched.
TEST_F(CreateSubjectSession, ReportsAMissingOrAlteredModelWithoutTheRuntime) {
  // Nothing has been written to the folder yet, so the read finds no file.
  auto missing = create();
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ErrorKind::unavailable);
  EXPECT_EQ(missing.error().message, "subject-stand-in.onnx is missing");

  // Flipping one bit keeps the length the same, which leaves the checksum to tell the difference.
  model_[model_.size() / 2] ^= 0x10;
  folder_.write(pin_.file, model_);
  auto altered = create();
  ASSERT_FALSE(altered);
  EXPECT_EQ(altered.error().message, "subject-stand-in.onnx failed its checksum");
  EXPECT_EQ(runtime_asked_, 0);
}

TEST_F(CreateSubjectSession, PassesOnTheRuntimesStoredFailure) {
  folder_.write(pin_.file, model_);
  // The model on disk is valid here, so the builder gets as far as the runtime, and the error this
  // lambda returns must come out with its kind and text intact.
  auto model = create_subject_session(folder_.path(), pin_, 1, [] {
    return ModelResult<const OnnxRuntime*>(unavailable("libonnxruntime.so.1 failed its checksum"));
  });
  ASSERT_FALSE(model);
  EXPECT_EQ(model.error().code, ErrorKind::unavailable);
  EXPECT_EQ(model.error().message, "libonnxruntime.so.1 failed its checksum");
}

}  // namespace
}  // namespace marrowlace::models
