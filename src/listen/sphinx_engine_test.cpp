#include "listen/sphinx_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "listen/testing/pipe_server.h"

namespace marrowlace::listen {
namespace {

using namespace std::chrono_literals;
using testing::PipeServer;
using testing::quiet;
using testing::spoken;

// The read-aloud commands, as the interface sends them.
const std::vector<ListenCommand> kCommands = {
    {"next", {"next", "next row", "next color"}}, {"back", {"back", "go back"}},
    {"repeat", {"repeat", "again", "say again"}}, {"pause", {"pause", "wait"}},
    {"resume", {"go on", "carry on", "resume"}},  {"stopListening", {"stop listening"}},
};

class Outcomes {
 public:
  OutcomeEmitter emitter() {
    return [this](std::uint64_t, const ListenOutcome& outcome) {
      const std::lock_guard lock(mutex_);
      outcomes_.push_back(outcome);
      arrived_.notify_all();
    };
  }
  // The outcomes not yet taken, once there is at least one, waiting as long
  // as the engine may take on a slow machine.
  std::vector<ListenOutcome> take() {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, 30s, [&] { return taken_ < outcomes_.size(); });
    std::vector<ListenOutcome> fresh(outcomes_.begin() + static_cast<std::ptrdiff_t>(taken_), outcomes_.end());
    taken_ = outcomes_.size();
    return fresh;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ListenOutcome> outcomes_;
  std::size_t taken_ = 0;
};

std::string shown(const std::vector<ListenOutcome>& outcomes) {
  std::string text;
  for (const auto& outcome : outcomes) {
    text += text.empty() ? "" : ", ";
    if (const auto* heard = std::get_if<Heard>(&outcome)) {
      text += heard->id + " \"" + heard->phrase + "\" " + std::string(confidence_name(heard->confidence));
    } else if (const auto* ended = std::get_if<Ended>(&outcome)) {
      text += "ended " + std::string(failure_name(ended->reason));
    } else {
      text += "missed";
    }
  }
  return text.empty() ? "nothing" : text;
}

// Every outcome names the command, at least one does.
bool all_heard_as(const std::vector<ListenOutcome>& outcomes, const std::string& id) {
  return !outcomes.empty() && std::ranges::all_of(outcomes, [&](const ListenOutcome& outcome) {
    const auto* heard = std::get_if<Heard>(&outcome);
    return heard && heard->id == id;
  });
}

class SphinxEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = PipeServer::start();
    if (!server_) GTEST_SKIP() << "pulseaudio is not installed";
  }
  Result<StartedSession, ListenFailure> start(std::string_view lang = "en-US") {
    return sessions_.start(lang, kCommands, sphinx_engine(), outcomes_.emitter());
  }

  std::unique_ptr<PipeServer> server_;
  Outcomes outcomes_;
  ListenSessions sessions_;
};

// How other speech is graded is a measure of the recogniser, not a
// contract: bench/listen prints it.
TEST_F(SphinxEngine, HearsEachPhraseAndNothingInQuiet) {
  const auto started = start();
  ASSERT_TRUE(started.ok()) << failure_name(started.error().code);
  EXPECT_EQ(started.value().engine, ListenEngine::linuxPocketSphinx);
  // Each recording ends in 1.5 s of quiet, far more than ends an utterance:
  // once it is written, every outcome of its speech has arrived. The first
  // phrase said is heard like the others; only the faint noise the pipe
  // begins with may come before it, as an utterance without words.
  bool first = true;
  for (const auto& command : kCommands) {
    for (const auto& phrase : command.phrases) {
      server_->say(spoken(phrase));
      auto outcomes = outcomes_.take();
      if (first && outcomes.size() > 1 && std::holds_alternative<Missed>(outcomes.front())) {
        outcomes.erase(outcomes.begin());
      }
      first = false;
      EXPECT_TRUE(all_heard_as(outcomes, command.id)) << phrase << ": " << shown(outcomes);
    }
  }
  // Quiet alone makes no outcome: the next one is the phrase after it.
  server_->say(quiet(3));
  server_->say(spoken("go back"));
  const auto after_quiet = outcomes_.take();
  EXPECT_TRUE(all_heard_as(after_quiet, "back")) << shown(after_quiet);
  // The pipe stays idle from here: the stop returns all the same.
  sessions_.stop(started.value().session);
}

TEST_F(SphinxEngine, ASourceThatGoesAwayEndsTheSessionAsNoMicrophone) {
  const auto started = start();
  ASSERT_TRUE(started.ok()) << failure_name(started.error().code);
  server_->kill();
  EXPECT_EQ(shown(outcomes_.take()), "ended noMic");
  sessions_.stop(started.value().session);
}

TEST_F(SphinxEngine, RefusesAMonitorAMissingServerAndOtherLanguages) {
  server_->monitor_as_default(true);
  EXPECT_EQ(start().error().code, ListenFailure::noMic);
  server_->monitor_as_default(false);
  EXPECT_EQ(start("fr-FR").error().code, ListenFailure::languageMissing);
  EXPECT_EQ(sphinx_engine().available("fr-FR"), std::nullopt);
  EXPECT_EQ(sphinx_engine().available("EN-gb"), ListenEngine::linuxPocketSphinx);
  server_->kill();
  EXPECT_EQ(start().error().code, ListenFailure::noMic);
}

}  // namespace
}  // namespace marrowlace::listen
