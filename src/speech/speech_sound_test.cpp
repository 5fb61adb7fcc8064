#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <thread>

#include "speech/espeak_synthesizer.h"
#include "speech/speech_error.h"
#include "speech/testing/noted_speech.h"
#include "speech/testing/sound_server.h"
#include "speech/utterance.h"

namespace marrowlace::speech {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kPhrase = "Row 2. Wrong side, left to right.";

bool espeak_installed() { return ::access(std::string(kEspeakProgram).c_str(), X_OK) == 0; }

class SpeechSound : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { server_.reset(); }
  // The suite's tests share one server. It starts here, not in
  // SetUpTestSuite, so that a server that fails to start fails the test
  // instead of skipping it.
  void SetUp() override {
    if (!espeak_installed()) GTEST_SKIP() << "espeak-ng is not installed";
    if (!server_) server_ = testing::SoundServer::start();
    if (!server_) GTEST_SKIP() << "pulseaudio is not installed";
  }

  // Speaks at `rate` while recording the sink.
  static std::filesystem::path spoken(const std::string& name, double rate) {
    auto recording = server_->record(name);
    std::atomic<std::uint64_t> generation{0};
    auto outcome = speak({std::string(kPhrase), std::nullopt, rate}, {generation, 0}, system_speech());
    if (!outcome) {
      ADD_FAILURE() << failure_message(outcome.error());
    } else {
      EXPECT_EQ(outcome.value(), SpeechOutcome::done);
    }
    return recording->stop();
  }

  static std::unique_ptr<testing::SoundServer> server_;
};

std::unique_ptr<testing::SoundServer> SpeechSound::server_;

TEST_F(SpeechSound, ThePhraseIsHeardAndRateTwoIsShorter) {
  const auto normal = spoken("normal", 1);
  const double normal_seconds = testing::audible_seconds(normal);
  EXPECT_GE(normal_seconds, 1.5);
  EXPECT_EQ(testing::recognised(normal, "row one | row two | row three"), "row two");
  // The same voice and speed again: the espeak-ng started ahead says it.
  EXPECT_EQ(testing::recognised(spoken("again", 1), "row one | row two | row three"), "row two");
  const double fast_seconds = testing::audible_seconds(spoken("fast", 2));
  EXPECT_GE(normal_seconds / fast_seconds, 1.6) << normal_seconds << " s against " << fast_seconds << " s";
}

TEST_F(SpeechSound, AStopEndsTheSound) {
  auto recording = server_->record("stopped");
  testing::NotedSpeech noted;
  auto first_write = noted.first_write.get_future();
  std::atomic<std::uint64_t> generation{0};
  auto outcome = std::async(std::launch::async, [&] {
    auto said = speak({std::string(kPhrase), std::nullopt, 1}, {generation, 0}, noted);
    return std::make_pair(std::move(said), std::chrono::steady_clock::now());
  });
  ASSERT_EQ(first_write.wait_for(20s), std::future_status::ready) << "nothing was played";
  std::this_thread::sleep_until(first_write.get() + 300ms);
  const auto stopped_at = std::chrono::steady_clock::now();
  generation.fetch_add(1);
  const auto [said, answered_at] = outcome.get();
  ASSERT_TRUE(said) << failure_message(said.error());
  EXPECT_EQ(said.value(), SpeechOutcome::stopped);
  EXPECT_GE(answered_at, stopped_at);
  // Sound from the first samples to the stop, and not the rest of the phrase's
  // 2.4 s (how soon after the stop it goes quiet is bench/speech's figure).
  const double audible = testing::audible_seconds(recording->stop());
  EXPECT_GT(audible, 0.2);
  EXPECT_LT(audible, 1.2);
}

TEST(SpeechWithoutServer, PlayingIsUnavailableWhileVoicesAreListed) {
  if (!espeak_installed()) GTEST_SKIP() << "espeak-ng is not installed";
  const char* before = ::getenv("PULSE_SERVER");
  const std::string kept = before ? before : "";
  ::setenv("PULSE_SERVER", "unix:/nonexistent/marrowlace-sound", 1);
  std::atomic<std::uint64_t> generation{0};
  auto outcome = speak({"Row 1.", std::nullopt, 1}, {generation, 0}, system_speech());
  auto voices = list_voices(system_speech());
  if (before) {
    ::setenv("PULSE_SERVER", kept.c_str(), 1);
  } else {
    ::unsetenv("PULSE_SERVER");
  }
  ASSERT_FALSE(outcome);
  EXPECT_TRUE(failure_message(outcome.error()).starts_with("unavailable: create player: ")) << outcome.error().message;
  // the interface is told there is no sound output, not that the voice failed
  EXPECT_EQ(failure_kind(outcome.error().code), SpeechErrorKind::noSoundOutput);
  ASSERT_TRUE(voices) << voices.error().message;
  EXPECT_GT(voices.value().size(), 100U);
  const auto& list = voices.value();
  const auto us = std::ranges::find(list, std::string("gmw/en-US"), &SpeechVoice::id);
  ASSERT_NE(us, list.end());
  EXPECT_EQ(us->name, "English (America)");
  EXPECT_EQ(us->lang, "en-US");
}

}  // namespace
}  // namespace marrowlace::speech
