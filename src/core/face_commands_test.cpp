/*
 * Sends face commands through a test environment and looks at both the reply and the FaceState
 * left behind. Bad requests must be refused with their exact error record and leave that state
 * untouched.
 */
#include "core/face_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

class FaceCommands : public ::testing::Test {
 protected:
  Answer send(std::string name, Payload payload, Headers headers = {}) {
    return testing::send(t_, std::move(name), std::move(payload), std::move(headers));
  }

  TestEnv t_;
};

// Refused requests touch nothing: with an empty resource folder a load would
// have failed and been remembered.
TEST_F(FaceCommands, ABadRequestIsRefusedBeforeAnythingLoads) {
  const models::TestFolder folder;
  t_.system->folder = folder.path().string();
  Answer json_body = send("face_run", json::object());
  ASSERT_EQ(json_body.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(json_body.reply->value, (json{{"kind", "invalid"}, {"message", "expected raw tensor bytes"}}));

  // The body holds 196607 bytes, one fewer than 12 * 128 * 128 = 196608, so the smallest possible
  // shortfall is already refused.
  Answer short_body = send("face_run", Bytes(12 * 128 * 128 - 1), {{"x-vq-plan", "short"}});
  ASSERT_EQ(short_body.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(short_body.reply->value,
            (json{{"kind", "invalid"}, {"message", "face input bytes do not match the plan"}}));
  // An attempted load would have filled one of these two.
  EXPECT_FALSE(t_.state<FaceState>().failure.has_value());
  EXPECT_FALSE(t_.state<FaceState>().models.has_value());

  // Releasing when no models were loaded still succeeds, with null.
  Answer released = send("face_release", json::object());
  ASSERT_EQ(released.reply->kind, Reply::Kind::json);
  EXPECT_TRUE(released.reply->value.is_null());
}

}  // namespace
}  // namespace marrowlace::core
