/*
 * Exercises speaking and voice listing against an in-memory speech system whose steps can fail,
 * throw or supersede the utterance through hooks. Text length and rate decide how many samples are
 * made, each write moves the clock by the length of its samples, and the tests then compare the
 * answer with the recorded texts, voices, samples and flushes. Most cases run on one thread with
 * simulated time; the case with three competing requests uses real threads and real time.
 */
#include "speech/utterance.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace marrowlace::speech {
namespace {

using namespace std::chrono_literals;

// Time moves only when the utterance sleeps or a player write "blocks" for
// the length of its samples.
class FakeClock final : public Clock {
 public:
  // Starts at the clock's epoch and is not synchronised, so it suits tests that speak from a
  // single thread.
  std::chrono::steady_clock::time_point now() override { return now_; }
  void sleep_for(std::chrono::milliseconds span) override { now_ += span; }

 private:
  std::chrono::steady_clock::time_point now_{};
};

// For requests that must overlap on several threads: simulated sleeps return at once, so a player
// that never finishes could reach its deadline before the next request is accepted.
class RealClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds span) override { std::this_thread::sleep_for(span); }
};

constexpr unsigned kRate = 1000;  // samples a second; each character makes 0.1 s

// All of the sound at once.
class WholeSound final : public SoundSource {
 public:
  explicit WholeSound(std::size_t count) : count_(count) {}
  unsigned sample_rate() const override { return kRate; }
  SpeechResult<bool> more(std::vector<std::int16_t>& into, std::chrono::milliseconds) override {
    // Ignores the wait, since everything is ready. The count drops to 0 so that a second call
    // would add nothing, and false tells the playback loop to stop asking.
    into.insert(into.end(), count_, 1);
    count_ = 0;
    return false;
  }

 private:
  std::size_t count_;
};

// A synthesiser and player that record what they were asked; `script`
// members make a step fail or hook into it.
struct FakeSpeech final : SpeechSystem {
  // What one player received: the total of samples written and how often it was flushed.
  struct Played {
    std::size_t samples = 0;
    int flushes = 0;
  };

  explicit FakeSpeech(Clock& clock) : clock_(clock) {}

  std::vector<SpeechVoice> listed = {{"gmw/en-US", "English (America)", "en-US"}, {"roa/fr", "French", "fr"}};
  std::optional<std::string> fail_voices, fail_synthesizer, fail_player, fail_write;
  // Runs before the text is recorded and without the lock held, so a hook that throws leaves no
  // trace of its text in the record.
  std::function<void(std::string_view)> during_synthesis;
  // Receives the total written to that player so far, not the size of the last slice.
  std::function<void(std::size_t written)> after_write;
  // Decides by text whether a player reports that it has finished; returning false for ever leaves
  // only a stop or the deadline to end playback.
  std::function<bool(std::string_view text)> finishes = [](std::string_view) { return true; };

  // Guards the records below, which a test thread may read while another thread speaks; the
  // condition variable is notified when a text or samples are recorded.
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> synthesized;
  std::vector<std::optional<std::string>> voices_used;
  std::vector<Played> players;

  Clock& clock() override { return clock_; }

  SpeechResult<std::unique_ptr<Synthesizer>> create_synthesizer() override {
    if (fail_synthesizer) return speech_failure("create synthesizer", *fail_synthesizer);
    return std::unique_ptr<Synthesizer>(std::make_unique<FakeSynthesizer>(*this));
  }

  SpeechResult<std::unique_ptr<Player>> create_player(unsigned) override {
    if (fail_player) return speech_failure("create player", *fail_player);
    const std::lock_guard hold(lock);
    players.emplace_back();
    // The player remembers its place in the vector, not an address, because a later player may
    // make the vector reallocate. The last text belongs to this player because utterances run one
    // at a time and synthesis comes before the player is created.
    return std::unique_ptr<Player>(std::make_unique<FakePlayer>(*this, players.size() - 1, last_text_));
  }

 private:
  struct FakeSynthesizer final : Synthesizer {
    explicit FakeSynthesizer(FakeSpeech& speech) : speech(speech) {}
    SpeechResult<std::vector<SpeechVoice>> voices() override {
      if (speech.fail_voices) return speech_failure("list voices", *speech.fail_voices);
      return speech.listed;
    }
    SpeechResult<std::unique_ptr<SoundSource>> synthesize(std::string_view text,
                                                          const std::optional<std::string>& voice,
                                                          double rate) override {
      if (speech.during_synthesis) speech.during_synthesis(text);
      const std::lock_guard hold(speech.lock);
      speech.synthesized.emplace_back(text);
      speech.voices_used.push_back(voice);
      speech.last_text_ = std::string(text);
      speech.changed.notify_all();
      // Six characters make 600 samples at rate 1 and 300 at rate 2, or 0.6 s and 0.3 s of sound.
      return std::unique_ptr<SoundSource>(
          std::make_unique<WholeSound>(static_cast<std::size_t>(static_cast<double>(text.size()) * 100 / rate)));
    }
    FakeSpeech& speech;
  };

  struct FakePlayer final : Player {
    FakePlayer(FakeSpeech& speech, std::size_t index, std::string text)
        : speech(speech), index(index), text(std::move(text)) {}
    SpeechResult<Done> write(std::span<const std::int16_t> samples) override {
      if (speech.fail_write) return speech_failure("play", *speech.fail_write);
      std::size_t written = 0;
      {
        const std::lock_guard hold(speech.lock);
        // Adds this slice and keeps the new total for the hook, which runs after the lock is
        // released.
        written = speech.players[index].samples += samples.size();
        speech.changed.notify_all();
      }
      // Stands for a write that blocks while the samples play: 40 samples at 1000 a second take 40
      // ms. The lock is free by now, so a waiting test can read the records meanwhile.
      speech.clock().sleep_for(std::chrono::milliseconds(samples.size() * 1000 / kRate));
      if (speech.after_write) speech.after_write(written);
      return Done{};
    }
    SpeechResult<bool> finished() override { return speech.finishes(text); }
    void flush() override {
      const std::lock_guard hold(speech.lock);
      ++speech.players[index].flushes;
    }
    FakeSpeech& speech;
    std::size_t index;
    std::string text;
  };

  Clock& clock_;
  std::string last_text_;
};

SpeechRequest request(std::string text, std::optional<std::string> voice = std::nullopt, double rate = 1) {
  return {std::move(text), std::move(voice), rate};
}

// Accepts a request the way `speech_speak` does: the next number.
Utterance accept(std::atomic<std::uint64_t>& generation) { return {generation, generation.fetch_add(1) + 1}; }

std::string answer(const SpeechResult<SpeechOutcome>& result) {
  return result ? std::string(outcome_text(result.value())) : failure_message(result.error());
}

TEST(Utterance, DeadlineEndsAPlayerThatNeverFinishes) {
  const std::vector<std::tuple<std::string, double, std::chrono::milliseconds>> cases = {
      {std::string(100, 'a'), 1, 22s},
      {std::string(100, 'a'), 2, 11s},
      {"Row 1.", 2, 10s},
  };
  for (const auto& [text, rate, deadline] : cases) {
    FakeClock clock;
    FakeSpeech speech(clock);
    // Writing alone takes 10 s, 5 s and 0.3 s in the three cases, so the rest of the time is spent
    // in 40 ms waits.
    speech.finishes = [](std::string_view) { return false; };
    std::atomic<std::uint64_t> generation{0};
    const auto start = clock.now();
    EXPECT_EQ(answer(speak(request(text, std::nullopt, rate), accept(generation), speech)), "done");
    const auto took = clock.now() - start;
    EXPECT_GE(took, deadline) << text.size() << " at " << rate;
    // The deadline is checked once per slice, so it can be overshot by less than one. For the six
    // characters, 0.3 s of writes and 243 waits end at 10.02 s.
    EXPECT_LT(took, deadline + kPlaybackSlice) << text.size() << " at " << rate;
    EXPECT_EQ(speech.players.at(0).flushes, 1);
  }
}

TEST(Utterance, AnUnlistedVoiceSpeaksWithTheDefaultWithoutAWord) {
  const std::vector<std::tuple<std::optional<std::string>, bool, std::optional<std::string>>> cases = {
      {"roa/fr", false, "roa/fr"},         {"gmw/en-us", false, std::nullopt},  // identifiers match case-sensitively
      {"gmw/en-US ", false, std::nullopt}, {"nobody", false, std::nullopt},
      {"roa/fr", true, std::nullopt},  // the list cannot be read
      {std::nullopt, false, std::nullopt},
  };
  for (const auto& [asked, list_fails, used] : cases) {
    FakeClock clock;
    FakeSpeech speech(clock);
    if (list_fails) speech.fail_voices = "broken";
    std::atomic<std::uint64_t> generation{0};
    EXPECT_EQ(answer(speak(request("Row 1.", asked), accept(generation), speech)), "done");
    ASSERT_EQ(speech.voices_used.size(), 1U);
    EXPECT_EQ(speech.voices_used[0], used) << asked.value_or("null");
    // Six characters at rate 1: the whole text is played whichever voice is used.
    EXPECT_EQ(speech.players.at(0).samples, 600U);
  }
}

TEST(Utterance, AFailingStepAnswersItsLabelAndText) {
  struct Case {
    // A pointer to member lets one loop body set a different fault in each case.
    std::optional<std::string> FakeSpeech::*fault;
    std::string expected;
  };
  for (const auto& [fault, expected] : std::vector<Case>{
           {&FakeSpeech::fail_synthesizer, "unavailable: create synthesizer: gone"},
           {&FakeSpeech::fail_player, "unavailable: create player: gone"},
           {&FakeSpeech::fail_write, "unavailable: play: gone"},
       }) {
    FakeClock clock;
    FakeSpeech speech(clock);
    speech.*fault = "gone";
    std::atomic<std::uint64_t> generation{0};
    EXPECT_EQ(answer(speak(request("Row 1."), accept(generation), speech)), expected);
  }
}

TEST(Utterance, AStopDuringSynthesisLetsItFinishAndPlaysNothing) {
  FakeClock clock;
  FakeSpeech speech(clock);
  std::atomic<std::uint64_t> generation{0};
  // Moves the counter from 1 to 2 while the utterance still holds 1, as a stop would. The check
  // after synthesis sees it before a player is created.
  speech.during_synthesis = [&](std::string_view) { generation.fetch_add(1); };
  EXPECT_EQ(answer(speak(request("Row 1."), accept(generation), speech)), "stopped");
  EXPECT_EQ(speech.synthesized.size(), 1U);
  EXPECT_TRUE(speech.players.empty());
}

TEST(Utterance, AStopDuringPlaybackFlushesWithinOneSlice) {
  FakeClock clock;
  FakeSpeech speech(clock);
  std::atomic<std::uint64_t> generation{0};
  speech.after_write = [&](std::size_t written) {
    // Slices of 40 samples bring the total to 280, then 320, so the hook first acts on the eighth
    // write and the next pass of the loop flushes.
    if (written >= 300) generation.fetch_add(1);
  };
  EXPECT_EQ(answer(speak(request(std::string(100, 'a')), accept(generation), speech)), "stopped");
  EXPECT_EQ(speech.players.at(0).samples, 320U);  // 0.3 s reached within the slice that ends at 0.32 s
  EXPECT_EQ(speech.players.at(0).flushes, 1);
}

TEST(Utterance, ThrowingReleasesTheLock) {
  FakeClock clock;
  FakeSpeech speech(clock);
  std::atomic<std::uint64_t> generation{0};
  speech.during_synthesis = [](std::string_view) { throw std::runtime_error("broken"); };
  // Unwinding must free the process-wide lock, otherwise the second call below could not get past
  // it.
  EXPECT_THROW((void)speak(request("Row 1."), accept(generation), speech), std::runtime_error);
  speech.during_synthesis = nullptr;
  EXPECT_EQ(answer(speak(request("Row 2."), accept(generation), speech)), "done");
}

TEST(Utterance, OnlyTheNewestOfThreeSpeaks) {
  RealClock clock;
  FakeSpeech speech(clock);
  // A would play on until its deadline, so only the newer requests can end it sooner.
  speech.finishes = [](std::string_view text) { return text != "A"; };
  std::atomic<std::uint64_t> generation{0};
  auto a =
      std::async(std::launch::async, [&, u = accept(generation)] { return answer(speak(request("A"), u, speech)); });
  {
    std::unique_lock hold(speech.lock);
    // Once A has written samples it holds the speech lock, so the requests that follow have to
    // queue behind it.
    speech.changed.wait(hold, [&] { return !speech.players.empty() && speech.players[0].samples > 0; });
  }
  auto b =
      std::async(std::launch::async, [&, u = accept(generation)] { return answer(speak(request("B"), u, speech)); });
  auto c =
      std::async(std::launch::async, [&, u = accept(generation)] { return answer(speak(request("C"), u, speech)); });
  // The numbers were taken in the lambda captures, on this thread, so A, B and C hold 1, 2 and 3
  // in whatever order their threads start.
  EXPECT_EQ(a.get(), "stopped");
  EXPECT_EQ(b.get(), "stopped");
  EXPECT_EQ(c.get(), "done");
  // All three tasks have ended, so the record can be read without its lock.
  EXPECT_EQ(speech.synthesized, (std::vector<std::string>{"A", "C"}));
}

TEST(Utterance, ListingFailuresAreLabelledListVoices) {
  FakeClock clock;
  FakeSpeech speech(clock);
  auto listed = list_voices(speech);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed.value().size(), 2U);
  // A synthesiser that cannot be created must show the listing's label too, not "create
  // synthesizer".
  for (auto fault : {&FakeSpeech::fail_synthesizer, &FakeSpeech::fail_voices}) {
    FakeSpeech failing(clock);
    failing.*fault = "gone";
    auto refused = list_voices(failing);
    ASSERT_FALSE(refused);
    EXPECT_EQ(failure_message(refused.error()), "unavailable: list voices: gone");
  }
}

}  // namespace
}  // namespace marrowlace::speech
