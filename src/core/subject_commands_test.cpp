/*
 * Runs the subject commands as far as they get without a model: refused input, a missing model
 * file and a missing resource folder. Events are collected in the order they were sent, so a test
 * can compare the answer with the progress that came before it. No test here reaches a finished
 * mask.
 */
#include "core/subject_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

struct Emitted {
  std::string event;
  json payload;
};

class SubjectCommands : public ::testing::Test {
 protected:
  // The sink must be in place before the first request, or the job's events would be dropped
  // silently.
  void SetUp() override {
    t_.env->emit = [this](std::string_view event, const json& payload) {
      emitted_.push_back({std::string(event), payload});
    };
  }

  Answer send(std::string name, Payload payload, Headers headers = {}) {
    return testing::send(t_, std::move(name), std::move(payload), std::move(headers));
  }

  // A white 2 × 1 picture as job `job`.
  Answer find(std::uint32_t job) {
    // Eight bytes are 2 × 1 pixels of four bytes each, all 255. The size and job travel as header
    // text, not in the body.
    return send("subject_find", Bytes(8, 255),
                {{"x-vq-job", std::to_string(job)}, {"x-vq-width", "2"}, {"x-vq-height", "1"}});
  }

  TestEnv t_;
  std::vector<Emitted> emitted_;
};

TEST_F(SubjectCommands, ABadRequestIsRefusedBeforeAnythingRuns) {
  // The headers are valid, so the JSON body is the only reason to refuse.
  Answer answer = send("subject_find", json::object(), {{"x-vq-job", "1"}, {"x-vq-width", "1"}, {"x-vq-height", "1"}});
  ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(answer.reply->value, (json{{"kind", "invalid"}, {"message", "expected raw picture bytes"}}));
  EXPECT_TRUE(emitted_.empty());
}

// Without the product's model in the subject folder the user's request
// answers that the model file is missing, after "preparing" and "loading"
// for its job.
TEST_F(SubjectCommands, AnswersThatTheProductsModelIsMissing) {
  const models::TestFolder folder;
  // The folder exists but stays empty, so the failure is about the model file and not about its
  // folder.
  std::filesystem::create_directories(folder.path() / "subject");
  t_.system->folder = folder.path().string();
  Answer answer = find(12);
  ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(answer.reply->value, (json{{"kind", "unavailable"}, {"message", "u2netp.onnx is missing"}}));
  ASSERT_EQ(emitted_.size(), 2U);
  EXPECT_EQ(emitted_[0].event, "subject-progress");
  // The text is compared to pin down the fraction: a float 0.05 widened to double would print as
  // 0.05000000074505806. The keys come out in alphabetical order because this JSON type sorts
  // them.
  EXPECT_EQ(emitted_[0].payload.dump(), R"({"fraction":0.05,"job":12,"stage":"preparing"})");
  EXPECT_EQ(emitted_[1].payload.dump(), R"({"fraction":0.1,"job":12,"stage":"loading"})");
  // A failed job must give up its place, or the state would still count it as running.
  EXPECT_FALSE(t_.state<SubjectState>().job.running());

  // Releasing must also succeed when no model was ever loaded.
  Answer released = send("subject_release", json::object());
  ASSERT_EQ(released.reply->kind, Reply::Kind::json);
  EXPECT_TRUE(released.reply->value.is_null());
}

// The fake shell has no folder unless a test sets one, so the job fails before it can look for a
// model. The state must not store that failure.
TEST_F(SubjectCommands, WithoutAResourceFolderTheFailureIsNotRemembered) {
  Answer answer = find(1);
  EXPECT_EQ(
      answer.reply->value,
      (json{{"kind", "unavailable"}, {"message", "no resource folder: the program's own folder could not be found"}}));
  EXPECT_FALSE(t_.state<SubjectState>().failure.has_value());
}

}  // namespace
}  // namespace marrowlace::core
