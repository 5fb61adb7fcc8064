#include "speech/espeak_synthesizer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "speech/utterance.h"

namespace marrowlace::speech {
namespace {

// A stand-in for espeak-ng in a private folder: `--voices` notes the call in
// `calls` and prints `listing`; anything else closes its standard error,
// reads its input, then writes `sound.wav` in one go and ends.
class FakeEspeak {
 public:
  FakeEspeak() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marrowlace-espeak-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    write("espeak-ng",
          "#!/bin/sh\n"
          "folder=$(dirname \"$0\")\n"
          "if [ \"$1\" = --voices ]; then echo >>\"$folder/calls\"; exec cat \"$folder/listing\"; fi\n"
          "exec 2>&-\n"
          "cat >/dev/null\n"
          "exec cat \"$folder/sound.wav\"\n");
    std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
    write("sound.wav", short_wav());
  }
  FakeEspeak(const FakeEspeak&) = delete;
  FakeEspeak& operator=(const FakeEspeak&) = delete;
  ~FakeEspeak() { std::filesystem::remove_all(folder_); }

  std::filesystem::path program() const { return folder_ / "espeak-ng"; }

  void list(const std::vector<std::string>& ids) const {
    std::string listing = "Pty Language       Age/Gender VoiceName          File                 Other Languages\n";
    for (const auto& id : ids) listing += " 5  en              --/M      Voice              " + id + "\n";
    write("listing", listing);
  }

  // How often the voices were listed.
  long listings() const {
    std::ifstream calls(folder_ / "calls");
    return std::count(std::istreambuf_iterator<char>(calls), std::istreambuf_iterator<char>(), '\n');
  }

 private:
  // 100 samples of silence, mono 16-bit at 22,050 a second.
  static std::string short_wav() {
    std::string wav;
    auto number = [&wav](std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    number(36 + 200, 4);
    wav += "WAVEfmt ";
    number(16, 4);
    number(1, 2);  // PCM
    number(1, 2);  // mono
    number(22'050, 4);
    number(22'050 * 2, 4);
    number(2, 2);
    number(16, 2);
    wav += "data";
    number(200, 4);
    wav.append(200, '\0');
    return wav;
  }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  std::filesystem::path folder_;
};

// Plays nothing: every sample is heard at once.
class SilentPlayer final : public Player {
 public:
  SpeechResult<Done> write(std::span<const std::int16_t>) override { return Done{}; }
  SpeechResult<bool> finished() override { return true; }
  void flush() override {}
};

class SteadyClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds span) override { std::this_thread::sleep_for(span); }
};

// The product's speech with the stand-in as espeak-ng and a silent player.
class FakeEspeakSpeech final : public SpeechSystem {
 public:
  explicit FakeEspeakSpeech(const FakeEspeak& espeak) : program_(espeak.program()) {}
  SpeechResult<std::unique_ptr<Synthesizer>> create_synthesizer() override {
    return espeak_synthesizer(program_, shared_);
  }
  SpeechResult<std::unique_ptr<Player>> create_player(unsigned) override {
    return std::unique_ptr<Player>(std::make_unique<SilentPlayer>());
  }
  Clock& clock() override { return clock_; }

 private:
  std::filesystem::path program_;
  EspeakShared shared_;
  SteadyClock clock_;
};

TEST(EspeakVoices, UtterancesListTheVoicesOnlyWhenTheirVoiceIsNotKnown) {
  FakeEspeak espeak;
  espeak.list({"gmw/en-US"});
  FakeEspeakSpeech speech(espeak);
  std::atomic<std::uint64_t> generation{0};
  auto say_in = [&](const std::string& voice) {
    auto said = speak({"Row 1.", voice, 1}, {generation, 0}, speech);
    ASSERT_TRUE(said) << failure_message(said.error());
    EXPECT_EQ(said.value(), SpeechOutcome::done);
  };
  say_in("gmw/en-US");
  say_in("gmw/en-US");
  EXPECT_EQ(espeak.listings(), 1);

  // A voice installed since: found by listing again, then kept.
  espeak.list({"gmw/en-US", "roa/fr"});
  say_in("roa/fr");
  say_in("roa/fr");
  EXPECT_EQ(espeak.listings(), 2);
  // A voice that is nowhere is looked for every time.
  say_in("nobody");
  say_in("nobody");
  EXPECT_EQ(espeak.listings(), 4);

  // The voice list asked for lists afresh, and what it finds is kept.
  espeak.list({"sit/zh"});
  auto listed = list_voices(speech);
  ASSERT_TRUE(listed) << listed.error().message;
  EXPECT_EQ(listed.value().size(), 1U);
  say_in("sit/zh");
  EXPECT_EQ(espeak.listings(), 5);
}

// The short sound fits in the pipe, so the stand-in has often written all of
// it and ended before its output is first read: the sound must still come.
TEST(EspeakSynthesizer, ASoundWrittenWholeBeforeItIsReadIsHeard) {
  FakeEspeak espeak;
  EspeakShared shared;
  for (int run = 0; run < 100; ++run) {
    auto synthesizer = espeak_synthesizer(espeak.program(), shared);
    ASSERT_TRUE(synthesizer) << synthesizer.error().message;
    auto sound = synthesizer.value()->synthesize("Row 1.", std::nullopt, 1);
    ASSERT_TRUE(sound) << "run " << run << ": " << failure_message(sound.error());
    std::vector<std::int16_t> samples;
    for (;;) {
      auto more = sound.value()->more(samples, std::chrono::milliseconds(100));
      ASSERT_TRUE(more) << failure_message(more.error());
      if (!more.value()) break;
    }
    EXPECT_EQ(samples.size(), 100U);
  }
}

}  // namespace
}  // namespace marrowlace::speech
