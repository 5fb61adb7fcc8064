#include <gtest/gtest.h>

#include <numeric>

#include "listen/command_decoder.h"
#include "listen/testing/pipe_server.h"

namespace marrowlace::listen {
namespace {

std::string shown(const std::vector<ListenOutcome>& outcomes) {
  std::string text;
  for (const auto& outcome : outcomes) {
    text += text.empty() ? "" : ", ";
    const auto* heard = std::get_if<Heard>(&outcome);
    text += heard ? heard->id + " " + std::string(confidence_name(heard->confidence)) : "missed";
  }
  return text;
}

// What the decoder makes of the sound handed over in pieces of the sizes
// given, taken in turn.
std::string decoded(const std::vector<std::int16_t>& sound, const std::vector<std::size_t>& sizes,
                    const std::vector<ListenCommand>& commands = {
                        {"next", {"next row"}}, {"back", {"go back"}}, {"pause", {"wait"}}}) {
  auto decoder = CommandDecoder::open(commands);
  EXPECT_TRUE(decoder.ok());
  std::vector<ListenOutcome> outcomes;
  std::size_t turn = 0;
  for (std::size_t at = 0; at < sound.size(); ++turn) {
    const std::size_t size = std::min(sizes[turn % sizes.size()], sound.size() - at);
    decoder.value()->feed(std::span(sound).subspan(at, size), outcomes);
    at += size;
  }
  return shown(outcomes);
}

// A busy machine hands the recogniser longer pieces of sound at a time. A
// short command said inside one piece still ends its utterance, and the
// grading is the same.
TEST(CommandDecoder, TheSameSoundGivesTheSameOutcomesHoweverItArrives) {
  std::vector<std::int16_t> sound;
  for (const auto* said : {"hello there", "next row", "I like knitting with blue yarn", "go back", "wait"}) {
    const auto recording = testing::spoken(said);
    sound.insert(sound.end(), recording.begin(), recording.end());
  }
  const std::string in_frames = decoded(sound, {160});
  // The noise where the sound begins makes an utterance of its own.
  EXPECT_EQ(in_frames, "missed, missed, next high, missed, back high, pause high");
  for (const auto& sizes : std::vector<std::vector<std::size_t>>{{800}, {16000}, {48000}, {7, 4801, 333}}) {
    EXPECT_EQ(decoded(sound, sizes), in_frames) << "pieces of " << sizes.front() << " samples";
  }
}

// A session's first words are often a command: each phrase said first is
// heard (as surely as a relaxed listener takes it, most of them without a
// doubt), though the decoder meets this voice for the first time. The
// faint noise where the recording begins makes an utterance without words,
// which leaves the decoder's idea of the voice as it was.
TEST(CommandDecoder, HearsEachPhraseAsTheFirstThingSaid) {
  const std::vector<ListenCommand> commands = {
      {"next", {"next", "next row", "next color"}}, {"back", {"back", "go back"}},
      {"repeat", {"repeat", "again", "say again"}}, {"pause", {"pause", "wait"}},
      {"resume", {"go on", "carry on", "resume"}},  {"stopListening", {"stop listening"}}};
  for (const auto& command : commands) {
    for (const auto& phrase : command.phrases) {
      const std::string heard = decoded(testing::spoken(phrase), {160}, commands);
      EXPECT_TRUE(heard == "missed, " + command.id + " high" || heard == "missed, " + command.id + " medium")
          << phrase << ": " << heard;
    }
  }
}

}  // namespace
}  // namespace marrowlace::listen
