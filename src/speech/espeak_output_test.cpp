/*
 * Checks the readers of espeak-ng's output on text and bytes built in memory, so no program is
 * run. Listings are made from a sample heading plus good or broken rows, and WAV headers by a
 * helper whose fields can be set one by one. The broken inputs must give an error with the right
 * code, while input that is merely cut short must give an empty result. The last test covers the
 * text sent the other way, to espeak-ng.
 */
#include "speech/espeak_output.h"

#include <gtest/gtest.h>

#include "speech/espeak_synthesizer.h"

namespace marrowlace::speech {
namespace {

// Lines as espeak-ng 1.51 prints them, names with underscores for spaces.
constexpr std::string_view kListing =
    "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
    " 5  af              --/M      Afrikaans          gmw/af               \n"
    " 5  cmn-latn-pinyin --/M      Chinese_(Mandarin,_latin_as_Pinyin) sit/cmn-Latn-pinyin  (zh-cmn 5)(zh 5)\n"
    " 2  en-us           --/M      English_(America)  gmw/en-US            (en 3)\n"
    " 5  en-gb-x-rp      --/M      English_(Received_Pronunciation) gmw/en-GB-x-rp       (en 4)\n"
    " 5  es-419          --/M      Spanish_(Latin_America) roa/es-419           (es-mx 6)\n";

TEST(EspeakOutput, VoicesKeepTheListingsOrder) {
  auto voices = parse_voice_listing(kListing);
  ASSERT_TRUE(voices) << voices.error().message;
  // Only the name loses its underscores and only the language changes case; the file column is
  // kept exactly, as it becomes the voice's id.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"gmw/af", "Afrikaans", "af"},
      {"sit/cmn-Latn-pinyin", "Chinese (Mandarin, latin as Pinyin)", "cmn-Latn-pinyin"},
      {"gmw/en-US", "English (America)", "en-US"},
      {"gmw/en-GB-x-rp", "English (Received Pronunciation)", "en-GB-x-rp"},
      {"roa/es-419", "Spanish (Latin America)", "es-419"},
  };
  ASSERT_EQ(voices.value().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& v = voices.value()[i];
    EXPECT_EQ(std::tie(v.id, v.name, v.lang), expected[i]);
  }
}

TEST(EspeakOutput, AnUnexpectedListingIsAnError) {
  // The newline is kept so that a row can be appended directly.
  const std::string heading = std::string(kListing.substr(0, kListing.find('\n') + 1));
  // The first two have no heading. The others have a good one, so it is their row that is refused.
  for (const std::string& listing : {
           std::string(), std::string("espeak-ng: unknown option\n"),
           heading + " x  af --/M Afrikaans gmw/af\n",        // priority not a number
           heading + " 5  af --/M Afrikaans\n",               // no file
           heading + " 5  a_f --/M Afrikaans gmw/af\n",       // not a language tag
           heading + " 5  af --/M Afrikaans gmw/af extra\n",  // not a list of other languages
       }) {
    auto voices = parse_voice_listing(listing);
    ASSERT_FALSE(voices) << listing;
    EXPECT_EQ(voices.error().code, "list voices");
  }
  // A heading without rows is a valid listing of no voices, unlike empty output, which is refused
  // above.
  auto empty = parse_voice_listing(heading);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.value().empty());
}

std::string wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::uint32_t data_length, std::string_view data) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  // The header takes 44 bytes: 12 for RIFF and WAVE, 8 + 16 for the format chunk and 8 for the
  // start of the data chunk. For mono 16-bit at 22050, the derived fields are 44100 bytes a second
  // and 2 bytes a frame.
  return "RIFF" + le(0x7FFFFFFF, 4) + "WAVE" + "fmt " + le(16, 4) + le(format, 2) + le(channels, 2) + le(rate, 4) +
         le(rate * channels * bits / 8, 4) + le(channels * bits / 8, 2) + le(bits, 2) + "data" + le(data_length, 4) +
         std::string(data);
}

TEST(EspeakOutput, TheWavFormatIsReadFromTheFirstBytes) {
  // The data length claims far more than the two bytes that follow, and must not matter. The
  // explicit 2 keeps the zero byte, which would otherwise end the string.
  const std::string from_pipe = wav(1, 1, 22050, 16, 0x7FFFFFFF, std::string("\x01\x00", 2));
  auto start = wav_start(from_pipe);
  ASSERT_TRUE(start) << start.error().message;
  ASSERT_TRUE(start.value());
  EXPECT_EQ(start.value()->sample_rate, 22050U);
  EXPECT_EQ(start.value()->data_offset, 44U);
  // Each cut stops at a different point: no bytes, one short of the 12-byte file header, a format
  // chunk with its header but no body, and one byte short of the data chunk's full header.
  for (const std::size_t cut : {0, 11, 20, 43}) {
    auto early = wav_start(std::string_view(from_pipe).substr(0, cut));
    ASSERT_TRUE(early) << cut;
    EXPECT_FALSE(early.value()) << cut;
  }
  // In turn: a wrong file tag in exactly 12 bytes, an encoding other than PCM, two channels, and a
  // rate of 0, which passes the format check but falls outside the accepted range.
  for (const std::string& bad : {std::string("RIFX0000WAVE"), wav(3, 1, 22050, 32, 4, "abcd"),
                                 wav(1, 2, 22050, 16, 4, "abcd"), wav(1, 1, 0, 16, 4, "abcd")}) {
    auto refused = wav_start(bad);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "synthesize");
  }
}

TEST(EspeakOutput, LanguageTagsInBcp47Case) {
  // "west" and "ab" have the length of a script and a region but come after "x", so they stay
  // lower case. "419" and "arevmda" fit neither length.
  for (const auto& [tag, expected] :
       std::vector<std::pair<std::string, std::string>>{{"en-us", "en-US"},
                                                        {"cmn-latn-pinyin", "cmn-Latn-pinyin"},
                                                        {"en-gb-x-rp", "en-GB-x-rp"},
                                                        {"es-419", "es-419"},
                                                        {"chr-US-Qaaa-x-west", "chr-US-Qaaa-x-west"},
                                                        {"art-x-ab", "art-x-ab"},
                                                        {"hy-arevmda", "hy-arevmda"},
                                                        {"ta", "ta"}}) {
    EXPECT_EQ(bcp47_case(tag), expected);
  }
}

TEST(EspeakOutput, TextNeverOpensPhonemeCodes) {
  // Each bracket is compared with the last character already written, so three in a row get two
  // spaces. Single brackets and the bytes of "é" pass through unchanged.
  EXPECT_EQ(espeak_text("a [[h@l@U]] b [[[c"), "a [ [h@l@U]] b [ [ [c");
  EXPECT_EQ(espeak_text("Row 2. [x] é"), "Row 2. [x] é");
}

}  // namespace
}  // namespace marrowlace::speech
