/*
 * Checks the text recognition commands without any model loaded: the refusal of malformed
 * pictures, the answer when the program has no resource folder, and the release of empty slots.
 * Requests go through the shared test sender into one environment per test, and the replies are
 * compared with the exact kind and message.
 */
#include "core/ocr_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

class OcrCommands : public ::testing::Test {
 protected:
  Answer send(std::string name, Payload payload, Headers headers = {}) {
    return testing::send(t_, std::move(name), std::move(payload), std::move(headers));
  }

  TestEnv t_;
};

TEST_F(OcrCommands, RefusesBadRequestsInOrder) {
  struct Case {
    Payload payload;
    Headers headers;
    const char* message;
  };
  const Headers good = {{"x-vq-job", "1"}, {"x-vq-width", "2"}, {"x-vq-height", "1"}};
  // Each case breaks one rule and keeps the others. A good 2 by 1 picture takes 2 x 1 x 4 = 8
  // bytes, so 7 bytes fail on size, while the 3001 px wide picture brings its full 12004 bytes and
  // fails only on the side limit.
  const std::vector<Case> cases = {
      {json::object(), good, "expected raw picture bytes"},
      {Bytes(8, 255), {{"x-vq-width", "2"}, {"x-vq-height", "1"}}, "missing or bad x-vq-job header"},
      {Bytes(8, 255),
       {{"x-vq-job", "1"}, {"x-vq-width", "two"}, {"x-vq-height", "1"}},
       "missing or bad x-vq-width header"},
      {Bytes(8, 255), {{"x-vq-job", "1"}, {"x-vq-width", "2"}}, "missing or bad x-vq-height header"},
      {Bytes(4 * 3001, 255),
       {{"x-vq-job", "1"}, {"x-vq-width", "3001"}, {"x-vq-height", "1"}},
       "picture must be 1\u20133000 px a side"},
      {Bytes(7, 255), good, "picture bytes do not match its size"},
  };
  for (const auto& c : cases) {
    Answer answer = send("ocr_read_text_crop", c.payload, c.headers);
    ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection) << c.message;
    EXPECT_EQ(answer.reply->value, (json{{"kind", "invalid"}, {"message", c.message}}));
  }
}

TEST_F(OcrCommands, WithoutAResourceFolderTheAnswerSaysSo) {
  // This picture is valid, so the request gets past the checks above and as far as the folder
  // lookup. The end of the message is the text that program_resource_folder supplies.
  Answer answer =
      send("ocr_read_text_crop", Bytes(8, 255), {{"x-vq-job", "1"}, {"x-vq-width", "2"}, {"x-vq-height", "1"}});
  EXPECT_EQ(
      answer.reply->value,
      (json{{"kind", "unavailable"}, {"message", "no resource folder: the program's own folder could not be found"}}));
}

// The release waits for a model run under way, so it runs on the pool,
// never on the window's thread; with nothing loaded it simply succeeds.
TEST_F(OcrCommands, ReleaseRunsOnThePoolAndNeedsNothingLoaded) {
  // Asserted, not merely expected, because the next line dereferences the result.
  ASSERT_NE(find_command("ocr_release"), nullptr);
  EXPECT_EQ(find_command("ocr_release")->runs, Runs::task);
  Answer released = send("ocr_release", json::object());
  ASSERT_EQ(released.reply->kind, Reply::Kind::json);
  EXPECT_TRUE(released.reply->value.is_null());
}

}  // namespace
}  // namespace marrowlace::core
