/*
 * Tests the dispatcher and the command table with the program's real commands: arguments taken
 * from the payload, cancelling by job number, lookup by name, and when and in what form an answer
 * comes. `invoke` sends one request in the caller's environment and runs the queue before it
 * returns, so main and task commands alike have answered by then. Tests of timing call
 * `invoke_handler` directly to look at the queue in between. One more test covers the texts of the
 * typed error kinds.
 */
#include "core/dispatcher.h"

#include <gtest/gtest.h>

#include "config/program_commands.h"
#include "core/command_table.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using testing::Answer;
using testing::TestEnv;

struct Sent {
  Answer answer;
  bool handled = false;
};

Sent invoke(TestEnv& t, std::string name, Payload payload) {
  Sent sent;
  CommandRequest request{std::move(name), std::move(payload), {}};
  sent.handled = invoke_handler(t.env, request, sent.answer.sink());
  t.tasks->run_all();
  return sent;
}

struct ArgCase {
  const char* label;
  const char* name;
  Payload payload;
  // Either the whole rejection text, or (ending in ":") its beginning; empty
  // for a command that runs and answers null.
  std::string rejection;
};
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.label; }

class Arguments : public ::testing::TestWithParam<ArgCase> {};

TEST_P(Arguments, AreTakenStrictlyByName) {
  const ArgCase& c = GetParam();
  TestEnv t;
  Sent sent = invoke(t, c.name, c.payload);
  ASSERT_TRUE(sent.handled);
  ASSERT_EQ(sent.answer.count, 1);
  if (c.rejection.empty()) {
    EXPECT_EQ(sent.answer.reply->kind, Reply::Kind::json) << sent.answer.text();
    EXPECT_TRUE(sent.answer.reply->value.is_null());
    return;
  }
  ASSERT_EQ(sent.answer.reply->kind, Reply::Kind::rejection);
  // The empty case has returned, so `back` has a character to read. A beginning leaves the
  // expected and found parts open; a test of their own checks those in full.
  if (c.rejection.back() == ':') {
    EXPECT_TRUE(sent.answer.text().starts_with(c.rejection + " ")) << sent.answer.text();
  } else {
    EXPECT_EQ(sent.answer.text(), c.rejection);
  }
}

using nlohmann::json;
const std::string kJobText = "invalid args `job` for command `ai_cancel`:";

// The numbers sit on both sides of the 32-bit limit: 4294967295 runs, and 4294967296 is refused
// instead of wrapping to 0. The literal 0 is stored as a signed integer and passes through the
// converter's second branch, where -1 fails. An array and the key Job both count as a missing key,
// while null is a value of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(
        ArgCase{"job at the top of u32 runs", "ai_cancel", json{{"job", 4294967295u}}, ""},
        ArgCase{"job 0 runs", "ai_cancel", json{{"job", 0}}, ""},
        ArgCase{"job one past u32", "ai_cancel", json{{"job", 4294967296u}}, kJobText},
        ArgCase{"negative job", "ai_cancel", json{{"job", -1}}, kJobText},
        ArgCase{"fractional job", "ai_cancel", json{{"job", 1.5}}, kJobText},
        ArgCase{"job as text", "ai_cancel", json{{"job", "7"}}, kJobText},
        ArgCase{"job null", "ai_cancel", json{{"job", nullptr}}, kJobText},
        ArgCase{"job as flag", "ai_cancel", json{{"job", true}}, kJobText},
        ArgCase{"job missing", "ai_cancel", json::object(), "command ai_cancel missing required key job"},
        ArgCase{"job under another spelling", "subject_cancel", json{{"Job", 3}},
                "command subject_cancel missing required key job"},
        ArgCase{"approved missing", "quit_reply", json::object(), "command quit_reply missing required key approved"},
        ArgCase{"no JSON object at all", "quit_reply", json::array({true}),
                "command quit_reply missing required key approved"},
        ArgCase{"approved as text", "quit_reply", json{{"approved", "true"}},
                "invalid args `approved` for command `quit_reply`:"},
        ArgCase{"approved as number", "quit_reply", json{{"approved", 1}},
                "invalid args `approved` for command `quit_reply`:"},
        ArgCase{"bytes where JSON is expected", "quit_reply", Bytes{1, 2, 3},
                "command quit_reply expected a value for key approved but the IPC call used a bytes payload"},
        ArgCase{"empty bytes too", "ai_cancel", Bytes{},
                "command ai_cancel expected a value for key job but the IPC call used a bytes payload"},
        ArgCase{"extra keys are ignored", "quit_reply", json{{"approved", false}, {"reason", "x"}}, ""}));

TEST(Arguments, TheConversionTextNamesWhatWasExpectedAndFound) {
  TestEnv t;
  EXPECT_EQ(invoke(t, "ai_cancel", json{{"job", -1}}).answer.text(),
            "invalid args `job` for command `ai_cancel`: expected an unsigned 32-bit integer, found -1");
  EXPECT_EQ(invoke(t, "ai_cancel", json{{"job", "7"}}).answer.text(),
            "invalid args `job` for command `ai_cancel`: expected an unsigned 32-bit integer, found \"7\"");
}

// Both families' cancel commands reach the running job of their own state.
template <typename State>
void cancels_only_its_running_job(const char* command) {
  TestEnv t;
  // Job 8 holds the slot and 7 must leave it running. Both calls answer null, so only the job's
  // own flag tells them apart.
  const auto job = t.state<State>().job.start(8);
  EXPECT_TRUE(invoke(t, command, json{{"job", 7}}).answer.reply->value.is_null());
  EXPECT_FALSE(job.cancelled());
  EXPECT_TRUE(invoke(t, command, json{{"job", 8}}).answer.reply->value.is_null());
  EXPECT_TRUE(job.cancelled());
  EXPECT_EQ(t.state<State>().job.running(), 8U);  // the job's own command empties the slot
}

TEST(CancelCommands, EndTheRunningJobOnlyByItsNumber) {
  cancels_only_its_running_job<SubjectState>("subject_cancel");
  cancels_only_its_running_job<AiState>("ai_cancel");
}

TEST(CommandTable, HoldsExactlyTheGrantedProgramCommands) {
  std::vector<std::string_view> names;
  for (const CommandSpec& spec : command_table()) names.push_back(spec.name);
  // Compares the whole lists in order, so a command added to, dropped from or moved in just one of
  // them fails here.
  EXPECT_EQ(names, std::vector<std::string_view>(config::kProgramCommands.begin(), config::kProgramCommands.end()));
  for (std::string_view name : config::kProgramCommands) {
    const CommandSpec* spec = find_command(name);
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->name, name);
  }
}

// Length alone turns away quit_ac with 7 bytes, the 24-byte name and the empty one. The others
// pass that check and fail the comparison after the search; Platform_Info sorts before the first
// row, since capitals come before small letters.
TEST(CommandTable, LookupIsExactAndCaseSensitive) {
  for (std::string_view name :
       {"Platform_Info", "platform_info ", "platform_inf", "platform", "quit_ac", "take_pending_open_filesx", ""}) {
    EXPECT_EQ(find_command(name), nullptr) << name;
  }
  // The length is given so that the zero byte counts as a ninth character; built from the pointer
  // alone, the name would end before it and match quit_ack.
  EXPECT_EQ(find_command(std::string_view("quit_ack\0", 9)), nullptr);
}

TEST(Dispatcher, AnUnknownNameIsHandedBackUnanswered) {
  TestEnv t;
  CommandRequest request{"no_such_command", json::object(), {}};
  Answer answer;
  // Kept in a variable because a temporary would be destroyed with the call, and its destructor
  // would answer and make the count 1.
  const auto reply = answer.sink();  // the caller's, still to answer
  EXPECT_FALSE(invoke_handler(t.env, request, reply));
  EXPECT_EQ(answer.count, 0);
  EXPECT_EQ(request.name, "no_such_command");  // untouched
}

// The body takes no argument, so neither null, nor an unknown key, nor raw bytes can make it fail.
TEST(Dispatcher, PlatformInfoAnswersLinuxWhateverThePayload) {
  TestEnv t;
  for (const Payload& payload : {Payload{json(nullptr)}, Payload{json{{"unrelated", 1}}}, Payload{Bytes{9}}}) {
    Sent sent = invoke(t, "platform_info", payload);
    EXPECT_EQ(sent.answer.reply->kind, Reply::Kind::json);
    EXPECT_EQ(sent.answer.reply->value.dump(), R"({"os":"linux"})");
  }
}

TEST(Dispatcher, ATaskAnswersOnlyWhenItRuns) {
  TestEnv t;
  CommandRequest request{"save_file_atomic", Bytes{1, 2}, {{"path", "%2Ftmp%2Fa.marrowlace"}}};
  Answer answer;
  ASSERT_TRUE(invoke_handler(t.env, request, answer.sink()));
  // Queued but not started: even a rejection has to wait for the task, because the body itself
  // takes the arguments.
  EXPECT_EQ(answer.count, 0);
  EXPECT_EQ(t.tasks->pending(), 1u);
  t.tasks->run_all();
  EXPECT_EQ(answer.count, 1);
  EXPECT_EQ(answer.reply->kind, Reply::Kind::rejection);
}

TEST(Dispatcher, AMainCommandAnswersBeforeInvokeReturns) {
  TestEnv t;
  CommandRequest request{"speech_stop", json(nullptr), {}};
  Answer answer;
  ASSERT_TRUE(invoke_handler(t.env, request, answer.sink()));
  EXPECT_EQ(answer.count, 1);
  EXPECT_EQ(t.tasks->pending(), 0u);
}

TEST(Dispatcher, AFailingBodyBecomesACommandErrorAndIsAnsweredOnce) {
  // The null pool is never used, since quit_ack runs on main. Its body throws for want of a state,
  // and the dispatcher turns the exception into the rejection checked below.
  auto env = std::make_shared<CommandEnv>(CommandEnv{{}, nullptr, nullptr});  // no states at all
  CommandRequest request{"quit_ack", json(nullptr), {}};
  Answer answer;
  ASSERT_TRUE(invoke_handler(env, request, answer.sink()));
  ASSERT_EQ(answer.count, 1);
  EXPECT_EQ(answer.reply->value["kind"], "failed");
  EXPECT_TRUE(answer.reply->value["message"].get<std::string>().starts_with("quit_ack failed: "));
}

// The kind texts are what the interface reads: each typed table keeps its own.
TEST(CommandErrorTest, ARejectionCarriesTheTextOfItsTypedKindFirst) {
  // The type of the kind picks the constructor; the file failure and the file refusal both go
  // through the one that takes FileErrorKind.
  const std::pair<CommandError, std::string> cases[] = {
      {{CommandErrorKind::invalid, "m"}, "invalid"},
      {{CommandErrorKind::notFound, "m"}, "notFound"},
      {{CommandErrorKind::forbidden, "m"}, "forbidden"},
      {{CommandErrorKind::failed, "m"}, "failed"},
      {{CommandErrorKind::unavailable, "m"}, "unavailable"},
      {{CommandErrorKind::other, "m"}, "other"},
      {{files::FileFailure::diskFull, "m"}, "diskFull"},
      {{files::FileRefusal::wrongExtension, "m"}, "wrongExtension"},
      {{models::ErrorKind::cancelled, "m"}, "cancelled"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.to_json().dump(), R"({"kind":")" + text + R"(","message":"m"})");
  }
}

}  // namespace
}  // namespace marrowlace::core
