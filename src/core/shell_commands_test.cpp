/*
 * Sends the shell's commands through the real dispatcher and checks both the answer and the state
 * each one leaves behind. Nearly all of that state lives in a TestEnv built afresh for each test,
 * so a test sets a gate or grant, runs a command and reads the same object again. The speech
 * counter is the exception: it belongs to the process, so the tests compare it with a value read
 * beforehand. Only phrases that must be refused are sent to be spoken.
 */
#include "core/shell_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/dispatcher.h"
#include "core/process_values.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

// Works for commands that answer at once and for those posted to the pool, because the queue is
// drained before the answer is read. The count must be exactly one: with none, the optional
// dereferenced below would be empty.
Reply run(TestEnv& t, std::string name, json payload = nullptr) {
  CommandRequest request{std::move(name), std::move(payload), {}};
  Answer answer;
  EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
  t.tasks->run_all();
  EXPECT_EQ(answer.count, 1);
  return *answer.reply;
}

// Both answers are tried, each on a fresh gate. Acked starts out true so that a reply clearing it
// by mistake would show.
TEST(QuitGate, ReplyClearsPendingWhateverTheAnswerAndLeavesAcked) {
  for (bool approved : {true, false}) {
    TestEnv t;
    auto& gate = t.state<QuitGate>();
    gate.pending = true;
    gate.acked = true;
    EXPECT_TRUE(run(t, "quit_reply", {{"approved", approved}}).value.is_null());
    EXPECT_FALSE(gate.pending);
    EXPECT_TRUE(gate.acked);
  }
}

// The first acknowledgement comes while pending is still false and must change nothing; the second
// comes after it is set.
TEST(QuitGate, AckSetsAckedOnlyWhileARequestWaits) {
  TestEnv t;
  auto& gate = t.state<QuitGate>();
  EXPECT_TRUE(run(t, "quit_ack").value.is_null());
  EXPECT_FALSE(gate.acked);
  gate.pending = true;
  run(t, "quit_ack");
  EXPECT_TRUE(gate.acked);
}

// The empty object lacks the approved key, so the command must reject before it touches pending.
TEST(QuitGate, ARejectedReplyLeavesTheGateAlone) {
  TestEnv t;
  t.state<QuitGate>().pending = true;
  EXPECT_EQ(run(t, "quit_reply", json::object()).kind, Reply::Kind::rejection);
  EXPECT_TRUE(t.state<QuitGate>().pending);
}

// Two stops must move the counter by two even though nothing is playing: each call counts, whether
// or not there is a phrase to end.
TEST(ProcessValues, SpeechStopMovesTheCounter) {
  TestEnv t;
  const auto before = speech_generation.load();
  EXPECT_TRUE(run(t, "speech_stop").value.is_null());
  EXPECT_TRUE(run(t, "speech_stop").value.is_null());
  EXPECT_EQ(speech_generation.load(), before + 2);
}

// A refused phrase is answered before it draws a number, so it never stops
// the phrase that is playing.
TEST(ProcessValues, ARefusedPhraseLeavesTheCounterAlone) {
  TestEnv t;
  const auto before = speech_generation.load();
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"text", " \n "}, {"voice", nullptr}, {"rate", 1}}, "nothing to say"},
      {{{"text", std::string(4001, 'a')}, {"voice", nullptr}, {"rate", 1}}, "phrase too long"},
      {{{"text", "Row 1."}, {"voice", ""}, {"rate", 1}}, "bad voice id"},
  };
  // Each payload has the right types and breaks one rule of content, so the rejection is an object
  // with a kind and a message.
  for (const auto& [payload, message] : cases) {
    const Reply reply = run(t, "speech_speak", payload);
    ASSERT_EQ(reply.kind, Reply::Kind::rejection) << message;
    EXPECT_EQ(reply.value, (nlohmann::ordered_json{{"kind", "invalid"}, {"message", message}}));
  }
  // Here the rate has the wrong type, which fails while the arguments are read, ahead of the
  // content checks. It must not move the counter either.
  const Reply untyped = run(t, "speech_speak", {{"text", "Row 1."}, {"voice", nullptr}, {"rate", "fast"}});
  EXPECT_EQ(untyped.kind, Reply::Kind::rejection);
  EXPECT_EQ(speech_generation.load(), before);
}

// The second release runs with no grant left and must still answer null.
TEST(ExportFolder, ReleaseDropsTheGrant) {
  TestEnv t;
  auto& grant = t.state<ExportFolderGrant>();
  grant.picked = FolderGrant{"/tmp/out", {}, 3, 3, FolderExportKind::pictures};
  EXPECT_TRUE(run(t, "release_export_folder").value.is_null());
  EXPECT_FALSE(grant.picked.has_value());
  EXPECT_TRUE(run(t, "release_export_folder").value.is_null());
}

// The identity a process reports about itself is fed straight back, so the two commands must agree
// on its form. With a changed boot value the same pid says nothing about the owner, hence null
// instead of false.
TEST(LeaseOwner, ThisProcessIsRunningAndAnotherBootCannotBeTold) {
  TestEnv t;
  const json self = run(t, "process_identity").value;
  ASSERT_TRUE(self.is_object());
  EXPECT_EQ(self["pid"], getpid());
  EXPECT_EQ(run(t, "process_running", self).value, true);
  json elsewhere = self;
  elsewhere["boot"] = "another computer";
  EXPECT_TRUE(run(t, "process_running", elsewhere).value.is_null());
  // Each round starts from a full copy, so exactly one key is missing at a time.
  for (const char* key : {"pid", "start", "boot"}) {
    json partial = self;
    partial.erase(key);
    EXPECT_EQ(run(t, "process_running", partial).kind, Reply::Kind::rejection) << key;
  }
}

// Gives the fake shell a temporary resource folder with an empty legal folder in it; each test
// decides what stands at the notices path. The process id in the name keeps test processes running
// at the same time apart.
class Notices : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("vq-notices-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "legal");
    t_.system->folder = folder_.string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path notices() const { return folder_ / kNoticesFile; }

  TestEnv t_;
  std::filesystem::path folder_;
};

TEST_F(Notices, AreHandedToTheSystemWhenTheFileExists) {
  std::ofstream(notices()) << "notices";
  EXPECT_EQ(run(t_, "open_source_notices").value, true);
  EXPECT_EQ(t_.system->opened, std::vector<std::string>{notices().string()});
}

TEST_F(Notices, AnswerFalseNeverARejection) {
  EXPECT_EQ(run(t_, "open_source_notices").value, false);  // missing
  std::filesystem::create_directories(notices());          // a folder by that name
  EXPECT_EQ(run(t_, "open_source_notices").value, false);
  // Checked before the failing open below, because the fake shell records a path even when it
  // reports failure.
  EXPECT_TRUE(t_.system->opened.empty());

  std::filesystem::remove(notices());
  std::ofstream(notices()) << "notices";
  t_.system->open_succeeds = false;
  EXPECT_EQ(run(t_, "open_source_notices").value, false);
  // The file is still there, but without a resource folder its path cannot be formed.
  t_.system->folder.reset();
  EXPECT_EQ(run(t_, "open_source_notices").value, false);
}

TEST_F(Notices, FollowLinks) {
  std::ofstream(folder_ / "real.txt") << "notices";
  std::filesystem::create_symlink(folder_ / "real.txt", notices());
  EXPECT_EQ(run(t_, "open_source_notices").value, true);
}

}  // namespace
}  // namespace marrowlace::core
