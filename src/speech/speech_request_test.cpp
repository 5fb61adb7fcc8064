/*
 * Pins down the edges of `check_request` and `playback_deadline`: which fault is named when
 * several are present, the longest input still accepted, the clamping of the rate, and the bounds
 * of the deadline. The cases are tables, and each failure prints the row or input it came from.
 */
#include "speech/speech_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marrowlace::speech {
namespace {

using namespace std::chrono_literals;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct Refused {
  std::string label;
  std::string text;
  std::optional<std::string> voice;
  double rate;
  std::string message;
};

TEST(SpeechRequest, RefusalsComeInTheirOrderWithTheirMessages) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Rows with several faults fix the order of the checks: blank text with an empty voice and a NaN
  // rate must still answer "nothing to say". The voice with a NUL is built with its length, 9,
  // because a plain literal would end at the NUL and leave a good id.
  const std::vector<Refused> cases = {
      {"spaces and line breaks", " \n\t\r\n ", std::nullopt, 1, "nothing to say"},
      {"Unicode spaces", "\u3000\u00a0\u2028\u205f", std::nullopt, 1, "nothing to say"},
      {"blank before a bad rate", "  ", "", nan, "nothing to say"},
      {"4001 two-byte characters", repeated("é", 4001), std::nullopt, 1, "phrase too long"},
      {"too long before a bad voice", repeated("a", 4001), "", 1, "phrase too long"},
      {"empty voice", "Row 1.", "", 1, "bad voice id"},
      {"513-character voice", "Row 1.", repeated("v", 513), 1, "bad voice id"},
      {"voice with a NUL", "Row 1.", std::string("gmw/en\0US", 9), 1, "bad voice id"},
      {"bad voice before a bad rate", "Row 1.", "", nan, "bad voice id"},
      {"NaN", "Row 1.", std::nullopt, nan, "bad rate"},
      {"plus infinity", "Row 1.", std::nullopt, inf, "bad rate"},
      {"minus infinity", "Row 1.", std::nullopt, -inf, "bad rate"},
  };
  for (const auto& c : cases) {
    auto checked = check_request(c.text, c.voice, c.rate);
    ASSERT_FALSE(checked) << c.label;
    EXPECT_EQ(checked.error().message, c.message) << c.label;
  }
}

TEST(SpeechRequest, AcceptsTheLimitsAndClampsTheRate) {
  // Both letters take two bytes in UTF-8, so this text is 8000 bytes long and a limit counted in
  // bytes would refuse it.
  auto longest = check_request(repeated("é", 4000), repeated("ü", 512), 1);
  ASSERT_TRUE(longest) << longest.error().message;
  EXPECT_EQ(longest.value().text.size(), 8000U);
  auto untrimmed = check_request("  Row 2.\n", std::nullopt, 1);
  ASSERT_TRUE(untrimmed);
  EXPECT_EQ(untrimmed.value().text, "  Row 2.\n");
  EXPECT_FALSE(untrimmed.value().voice);
  // A negative rate is finite, so -3 is raised to 0.5 and not refused.
  for (const auto& [asked, used] : std::vector<std::pair<double, double>>{{0.1, 0.5}, {5, 2}, {-3, 0.5}, {1.3, 1.3}}) {
    auto checked = check_request("Row 1.", std::nullopt, asked);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked.value().rate, used) << asked;
  }
}

TEST(SpeechRequest, PlaybackDeadlineStaysWithinTenAndSixHundredSeconds) {
  // By the formula: 100 * 0.12 + 10 = 22 s; the same at rate 2 is 11 s, whatever the bytes per
  // letter; six code points give 10.72 / 2 = 5.36 s, raised to 10; and 4000 at half speed give 980
  // s, lowered to 600.
  const std::vector<std::tuple<std::string, double, std::chrono::milliseconds>> cases = {
      {repeated("a", 100), 1, 22s},
      {repeated("é", 100), 2, 11s},
      {"Row 1.", 2, 10s},
      {repeated("a", 4000), 0.5, 600s},
  };
  for (const auto& [text, rate, expected] : cases) {
    EXPECT_EQ(playback_deadline(text, rate), expected) << text.size() << " bytes at " << rate;
  }
}

}  // namespace
}  // namespace marrowlace::speech
