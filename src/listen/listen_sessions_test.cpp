/*
 * Tests the request checks, the session registry and the phrase map without a microphone or a
 * recogniser. FakeEngine logs opens and stops under an index counted from 0 and hands out each
 * sink; Fixture starts sessions on it and collects the outcomes the sinks let through. The index
 * is not the session number, which the registry gives out, so tests take numbers from the answer
 * of a start.
 */
#include "listen/listen_sessions.h"

#include <gtest/gtest.h>

#include <string>

#include "listen/listen_request.h"

namespace marrowlace::listen {
namespace {

// Records opens and stops in one log, in the order they happen, and keeps
// each session's sink so a test can speak through it.
class FakeEngine final : public ListenEngineSystem {
 public:
  class Session final : public ListenSession {
   public:
    Session(FakeEngine& engine, int index) : engine_(engine), index_(index) {}
    ListenEngine engine() const override { return ListenEngine::linuxPocketSphinx; }
    void stop() override { engine_.log.push_back("stop " + std::to_string(index_)); }

   private:
    FakeEngine& engine_;
    int index_;
  };

  OpenResult open(std::string_view, const std::vector<ListenCommand>&, SharedSink sink) override {
    // Taken before the hook below runs, as a start made inside the hook adds a sink of its own.
    const int index = static_cast<int>(sinks.size());
    log.push_back("open " + std::to_string(index));
    sinks.push_back(std::move(sink));
    // The hook is emptied before it is called, so an open made from inside it does not run it
    // again without end.
    if (while_opening) std::exchange(while_opening, nullptr)();
    // The open is already in the log by now, but no session exists, so no stop will follow it.
    if (fail) return Error<ListenFailure>{*fail, "fake"};
    return std::unique_ptr<ListenSession>(std::make_unique<Session>(*this, index));
  }
  std::optional<ListenEngine> available(std::string_view) override { return ListenEngine::linuxPocketSphinx; }

  std::vector<std::string> log;
  std::vector<SharedSink> sinks;
  // While set, each open answers this failure.
  std::optional<ListenFailure> fail;
  std::function<void()> while_opening;
};

const std::vector<ListenCommand> kCommands = {{"next", {"next", "next row"}}, {"back", {"back"}}};

// The order of the members matters: sessions is destroyed before engine, and its destructor stops
// the live session, which still writes to the engine's log.
struct Fixture {
  FakeEngine engine;
  ListenSessions sessions;
  std::vector<std::pair<std::uint64_t, std::string>> heard;

  Result<StartedSession, ListenFailure> start(std::string_view lang = "en-US",
                                              const std::vector<ListenCommand>& commands = kCommands) {
    return sessions.start(lang, commands, engine, [this](std::uint64_t session, const ListenOutcome& outcome) {
      heard.emplace_back(session, std::holds_alternative<Heard>(outcome) ? std::get<Heard>(outcome).id : "other");
    });
  }
  // Speaks as the engine of that session would, even after the session was stopped, as the engine
  // keeps the sinks.
  void say(std::size_t session_index, const std::string& id) const {
    (*engine.sinks.at(session_index))(Heard{id, id, HeardConfidence::high});
  }
};

// An unexpected success is recorded as a test failure; the value returned then only avoids reading
// an error that is not there.
ListenFailure failure_of(const Result<StartedSession, ListenFailure>& started) {
  EXPECT_FALSE(started.ok());
  return started.ok() ? ListenFailure::micDenied : started.error().code;
}

TEST(ListenChecks, LanguageTags) {
  for (const std::string& lang : std::vector<std::string>{"en-US", "en", "x-1", std::string(35, 'a')}) {
    Fixture f;
    EXPECT_TRUE(f.start(lang).ok()) << lang;
    EXPECT_EQ(ListenSessions::probe(lang, f.engine), ListenEngine::linuxPocketSphinx) << lang;
  }
  for (const std::string& lang : std::vector<std::string>{"en_US", "", std::string(36, 'a'), "en US", "fr-\xC3\xA9"}) {
    Fixture f;
    EXPECT_EQ(failure_of(f.start(lang)), ListenFailure::unavailable) << lang;
    EXPECT_EQ(ListenSessions::probe(lang, f.engine), std::nullopt) << lang;
    // A bad tag is refused before the engine is asked to open anything.
    EXPECT_TRUE(f.engine.log.empty());
  }
}

TEST(ListenChecks, CommandLimits) {
  const auto with_phrase = [](std::string phrase) { return std::vector<ListenCommand>{{"a", {std::move(phrase)}}}; };
  const std::vector<ListenCommand> sixteen(16, ListenCommand{"a", {"a"}});
  const std::vector<ListenCommand> seventeen(17, ListenCommand{"a", {"a"}});
  // Forty characters in 80 bytes, to show that the phrase limit counts characters.
  std::string forty_e_acute;
  for (int i = 0; i < 40; ++i) forty_e_acute += "\xC3\xA9";
  // Most cases come in pairs at a limit and one past it: 16 and 17 commands, ids of 32 and 33
  // bytes, 8 and 9 phrases, 40 and 41 characters. The phrase with a NUL is given its length, as
  // the literal would otherwise end at the NUL.
  const std::vector<std::pair<std::vector<ListenCommand>, bool>> cases = {
      {sixteen, true},
      {seventeen, false},
      {{}, false},
      {{{std::string(32, 'i'), {"a"}}}, true},
      {{{std::string(33, 'i'), {"a"}}}, false},
      {{{"", {"a"}}}, false},
      {{{"a", std::vector<std::string>(8, "a")}}, true},
      {{{"a", std::vector<std::string>(9, "a")}}, false},
      {{{"a", {}}}, false},
      {with_phrase("   "), false},
      {with_phrase("\xE3\x80\x80\t"), false},  // ideographic space and a tab
      {with_phrase("  " + std::string(40, 'p') + "\xC2\xA0"), true},
      {with_phrase(std::string(41, 'p')), false},
      {with_phrase(forty_e_acute), true},
      {with_phrase(std::string("go\0on", 5)), false},
      {with_phrase("bad \xC3"), false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(check_listen_commands(cases[i].first), cases[i].second) << "case " << i;
  }
  Fixture f;
  EXPECT_EQ(failure_of(f.start("en-US", seventeen)), ListenFailure::unavailable);
  EXPECT_TRUE(f.engine.log.empty());
}

TEST(ListenSessions, ASecondStartStopsTheFirstBeforeOpeningAndSilencesIt) {
  Fixture f;
  const auto first = f.start();
  ASSERT_TRUE(first.ok());
  f.say(0, "next");
  const auto second = f.start();
  ASSERT_TRUE(second.ok());
  // The old session stops before the new one opens, so the two never hold the microphone together.
  EXPECT_EQ(f.engine.log, (std::vector<std::string>{"open 0", "stop 0", "open 1"}));
  EXPECT_GT(second.value().session, first.value().session);
  f.say(0, "back");  // a late outcome of the first session
  f.say(1, "back");
  EXPECT_EQ(f.heard, (std::vector<std::pair<std::uint64_t, std::string>>{{first.value().session, "next"},
                                                                         {second.value().session, "back"}}));
}

TEST(ListenSessions, OnlyTheLiveNumberStops) {
  Fixture f;
  const auto first = f.start();
  const auto second = f.start();
  ASSERT_TRUE(first.ok() && second.ok());
  // The two starts got the numbers 2 and 4, so this tries a superseded number and then 5, which
  // was never given out.
  f.sessions.stop(first.value().session);
  f.sessions.stop(second.value().session + 1);
  f.say(1, "next");
  EXPECT_EQ(f.heard.size(), 1U);
  EXPECT_EQ(f.engine.log.back(), "open 1");
  f.sessions.stop(second.value().session);
  EXPECT_EQ(f.engine.log.back(), "stop 1");
  f.say(1, "back");
  EXPECT_EQ(f.heard.size(), 1U);
  f.sessions.stop(second.value().session);  // twice: nothing more to stop
  // The four entries are open 0, stop 0, open 1 and stop 1.
  EXPECT_EQ(f.engine.log.size(), 4U);
}

TEST(ListenSessions, AFailedStartHasStoppedTheSessionBefore) {
  for (const auto failure : {ListenFailure::noMic, ListenFailure::languageMissing, ListenFailure::micDenied}) {
    Fixture f;
    ASSERT_TRUE(f.start().ok());
    f.engine.fail = failure;
    EXPECT_EQ(failure_of(f.start()), failure);
    EXPECT_EQ(f.engine.log, (std::vector<std::string>{"open 0", "stop 0", "open 1"}));
    // The first session stays silent although no new one took its place.
    f.say(0, "next");
    EXPECT_TRUE(f.heard.empty());
  }
}

TEST(ListenSessions, ASessionSupersededWhileStartingIsStoppedAndRefused) {
  Fixture f;
  std::optional<Result<StartedSession, ListenFailure>> inner;
  // The outer start has number 2 when the hook runs. The inner start takes 4 and registers session
  // 1; back in the outer start the counter is 4 and not 2, so session 0 is stopped and refused.
  // This also needs open to run without the slot's mutex, or the inner start would block on it.
  f.engine.while_opening = [&] { inner.emplace(f.start()); };
  EXPECT_EQ(failure_of(f.start()), ListenFailure::unavailable);
  ASSERT_TRUE(inner && inner->ok());
  EXPECT_EQ(f.engine.log, (std::vector<std::string>{"open 0", "open 1", "stop 0"}));
  f.say(1, "next");
  EXPECT_EQ(f.heard.size(), 1U);
}

TEST(PhraseMap, KeysAreTrimmedLowerCasedAndTheLaterCommandWins) {
  // The accented word is split in two literals because a hex escape runs on over hex digits and
  // would swallow the "c" that follows.
  const auto map = build_phrase_map({{"next", {"  Next   ROW\t", "again"}},
                                     {"repeat",
                                      {"AGAIN",
                                       "\xC3\x89"
                                       "cran"}}});
  EXPECT_EQ(map.at("next row"), "next");
  EXPECT_EQ(map.at("again"), "repeat");
  EXPECT_EQ(map.at("\xC3\xA9"
                   "cran"),
            "repeat");
  // Four phrases give three keys, as both commands share "again".
  EXPECT_EQ(map.size(), 3U);
}

}  // namespace
}  // namespace marrowlace::listen
