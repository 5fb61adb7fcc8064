/*
 * Checks which phrases the decoder accepts and how it grades coverage, without feeding any sound.
 * Opening a decoder here needs the installed speech model.
 */
#include "listen/command_decoder.h"

#include <gtest/gtest.h>

namespace marrowlace::listen {
namespace {

TEST(CommandDecoder, OnlyPhrasesOfDictionaryWordsEnterTheGrammar) {
  // The doubled space and capitals fold into the key "next row". "nxtrw" has valid letters but no
  // dictionary entry; the others contain characters that is_word refuses, which also keeps grammar
  // signs such as braces out.
  const auto decoder = CommandDecoder::open(
      {{"next", {"Next  Row", "nxtrw", "next r\xC3\xB6w"}}, {"back", {"go back", "go {back}", "back <x>"}}});
  ASSERT_TRUE(decoder.ok());
  const auto& phrases = decoder.value()->phrases();
  EXPECT_EQ(phrases.size(), 2U);
  EXPECT_EQ(phrases.at("next row"), "next");
  EXPECT_EQ(phrases.at("go back"), "back");
  const auto none = CommandDecoder::open({{"x", {"zzqxv blorp", "\xC3\xA9t\xC3\xA9"}}});
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().code, ListenFailure::unavailable);
  const auto missing = CommandDecoder::open({{"next", {"next"}}}, SphinxModel{"/nonexistent", "/nonexistent"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code, ListenFailure::languageMissing);
}

TEST(CommandDecoder, GradesByTheShareThePhraseTakes) {
  const std::string id = "next";
  // 0.55 sits exactly on the high limit, which is inclusive; 0.50 reaches 0.45, 0.40 reaches only
  // 0.38, and 0.30 falls below it.
  const std::vector<std::pair<double, std::string>> cases = {{0.80, "high"}, {0.55, "high"},   {0.50, "medium"},
                                                             {0.40, "low"},  {0.30, "missed"}, {0.0, "missed"}};
  for (const auto& [share, expected] : cases) {
    const auto outcome = grade(&id, "next", Coverage{share});
    const auto* heard = std::get_if<Heard>(&outcome);
    EXPECT_EQ(heard ? std::string(confidence_name(heard->confidence)) : "missed", expected) << share;
  }
  // Without a command id even full coverage is a miss.
  EXPECT_TRUE(std::holds_alternative<Missed>(grade(nullptr, "", Coverage{1.0})));
}

}  // namespace
}  // namespace marrowlace::listen
