/*
 * Checks the listening commands only where no recogniser is needed: refused starts, languages
 * without an engine, ill-typed arguments, stops without a session and an unknown settings pane.
 * Each request goes through the dispatcher by command name, as `call` builds a fresh environment,
 * runs the queued tasks and returns the single answer.
 */
#include "core/listen_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

Reply call(const std::string& name, json payload) {
  TestEnv t;
  CommandRequest request{name, std::move(payload), {}};
  Answer answer;
  EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
  // A handler may have been queued as a task, so the queue is run before the answer is read.
  t.tasks->run_all();
  EXPECT_EQ(answer.count, 1);
  return *answer.reply;
}

// One command in each accepted form, the object and the pair, so the starts below also pass
// through both branches of the converter.
const json kCommands = json::array({{{"id", "next"}, {"phrases", {"next"}}}, json::array({"back", {"go back"}})});

TEST(ListenCommands, RefusalsComeBeforeAnyRecogniserIsOpened) {
  // Well-typed but unusable starts: an underscore in the language, no language, no commands and a
  // phrase of 41 letters. They get the bare failure word, not an argument error.
  const std::vector<std::pair<json, std::string>> starts = {
      {{{"lang", "en_US"}, {"commands", kCommands}}, "unavailable"},
      {{{"lang", ""}, {"commands", kCommands}}, "unavailable"},
      {{{"lang", "en-US"}, {"commands", json::array()}}, "unavailable"},
      {{{"lang", "en-US"}, {"commands", json::array({json::array({"next", {std::string(41, 'n')}})})}}, "unavailable"},
  };
  for (const auto& [payload, rejection] : starts) {
    const auto reply = call("listen_start", payload);
    EXPECT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_EQ(reply.value, rejection) << payload.dump();
  }
  for (const auto& lang : {"en_US", "", "fr-FR", "de"}) {
    const auto reply = call("listen_available", {{"lang", lang}});
    EXPECT_EQ(reply.kind, Reply::Kind::json);
    EXPECT_TRUE(reply.value.is_null()) << lang;
  }
}

TEST(ListenCommands, IllTypedArgumentsGetTheArgumentError) {
  // In turn: an id that is a number, a pair that lacks its phrases, phrases given as one text, and
  // a text in place of the list.
  for (const auto& commands : {json::array({{{"id", 3}, {"phrases", {"next"}}}}), json::array({json::array({"next"})}),
                               json::array({{{"id", "next"}, {"phrases", "next"}}}), json("next")}) {
    const auto reply = call("listen_start", {{"lang", "en-US"}, {"commands", commands}});
    ASSERT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_NE(reply.value.get<std::string>().find("invalid args `commands`"), std::string::npos) << commands.dump();
  }
  // A session number is unsigned, so -1 fails as an argument.
  EXPECT_EQ(call("listen_stop", {{"session", -1}}).kind, Reply::Kind::rejection);
}

TEST(ListenCommands, StopAnswersNullForAnyNumberAndAnUnknownPaneIsRefused) {
  // ~0ULL is 18446744073709551615, the largest session number the argument can hold.
  for (const std::uint64_t session : {0ULL, 7ULL, ~0ULL}) {
    EXPECT_TRUE(call("listen_stop", {{"session", session}}).value.is_null());
  }
  const auto reply = call("listen_open_settings", {{"pane", "camera"}});
  ASSERT_EQ(reply.kind, Reply::Kind::rejection);
  EXPECT_EQ(reply.value.at("kind"), "invalid");
  EXPECT_NE(reply.value.at("message").get<std::string>().find("`microphone` or `speechRecognition`"),
            std::string::npos);
}

}  // namespace
}  // namespace marrowlace::core
