/*
 * Checks the text rules for header values, file names, recovery names and paths. The first three
 * are tables: each row pairs an input with the expected answer and runs as its own test, so a new
 * edge case is one more row. The path rules are plain tests on made-up paths; none of them needs
 * to exist on disk.
 */
#include "files/file_names.h"

#include <gtest/gtest.h>

namespace marrowlace::files {
namespace {

// An empty optional means the header must be refused, which differs from a header that decodes to
// an empty text.
struct HeaderCase {
  const char* header;
  std::optional<std::string> decoded;
};

// Prints the header as a quoted, escaped string, which keeps tabs, line breaks and raw bytes
// readable in a failure.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.header)); }

class DecodePathHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DecodePathHeader, DecodesOrRefuses) { EXPECT_EQ(decode_path_header(GetParam().header), GetParam().decoded); }

// Accepted rows come first. Among the refused, "100%" and "%4" end before two digits are there and
// "%G1" has a first digit that is not hexadecimal, while "%ff" and "%c0%af" are well-formed
// escapes whose bytes fail the UTF-8 check afterwards.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodePathHeader,
    ::testing::Values(HeaderCase{"%2Fhome%2Fann%2Fa%20b.marrowlace", "/home/ann/a b.marrowlace"},
                      HeaderCase{"C%3A%5CCharts%5Ca%20b.marrowlace", "C:\\Charts\\a b.marrowlace"},
                      HeaderCase{"%e2%82%ac", "\xE2\x82\xAC"},       // lower-case hex: the euro sign
                      HeaderCase{"a+b", "a+b"},                      // "+" is not a space
                      HeaderCase{"C:\\raw\\back", "C:\\raw\\back"},  // a raw backslash is visible ASCII
                      HeaderCase{"tab\there", "tab\there"}, HeaderCase{"", ""}, HeaderCase{"100%", std::nullopt},
                      HeaderCase{"%4", std::nullopt}, HeaderCase{"%G1", std::nullopt},
                      HeaderCase{"%ff", std::nullopt},          // not UTF-8
                      HeaderCase{"%c0%af", std::nullopt},       // overlong form of "/"
                      HeaderCase{"caf\xC3\xA9", std::nullopt},  // raw non-ASCII
                      HeaderCase{"line\nbreak", std::nullopt},
                      HeaderCase{"a.marrowlace%00.png", std::nullopt}));  // NUL

// Holds a std::string because the length rows are built at run time.
struct NameCase {
  std::string name;
  bool valid;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.name); }

class ValidFileName : public ::testing::TestWithParam<NameCase> {};

// The required extension is fixed to "marrowlace" for every row, which is why "Owl.png" counts as
// invalid here.
TEST_P(ValidFileName, FollowsTheNameRule) {
  EXPECT_EQ(is_valid_file_name(GetParam().name, "marrowlace"), GetParam().valid) << GetParam().name;
}

// The extension with its dot takes 11 bytes, so stems of 229 and 230 bytes fall on either side of
// the 240-byte limit. "com0" and "com10" border on the reserved names com1 to com9. The row with
// C2 85 has that control character inside the name, where the white-space test at the ends does
// not look, so the forbidden-character test has to catch it.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidFileName,
    ::testing::Values(NameCase{"Owl.marrowlace", true}, NameCase{"Owl.MarrowLace", true},
                      NameCase{"com0.marrowlace", true}, NameCase{"com10.marrowlace", true},
                      NameCase{"\xC3\x89t\xC3\xA9.marrowlace", true},          // non-ASCII letters are fine
                      NameCase{std::string(229, 'a') + ".marrowlace", true},   // 240 bytes
                      NameCase{std::string(230, 'a') + ".marrowlace", false},  // 241 bytes
                      NameCase{" Owl.marrowlace", false}, NameCase{"Owl.marrowlace ", false},
                      NameCase{"Owl.marrowlace\xC2\xA0", false},  // no-break space counts as white space
                      NameCase{".Owl.marrowlace", false}, NameCase{"Owl.marrowlace.", false},
                      NameCase{"Owl.png", false}, NameCase{"Owl", false}, NameCase{"", false},
                      NameCase{"a:b.marrowlace", false}, NameCase{"a/b.marrowlace", false},
                      NameCase{"a\\b.marrowlace", false}, NameCase{"a|b.marrowlace", false},
                      NameCase{"a\"b.marrowlace", false}, NameCase{"a*b.marrowlace", false},
                      NameCase{"a?b.marrowlace", false}, NameCase{"a<b>.marrowlace", false},
                      NameCase{"a\x01.marrowlace", false}, NameCase{"a\xC2\x85x.marrowlace", false},
                      NameCase{"a\xFF.marrowlace", false}, NameCase{"con.marrowlace", false},
                      NameCase{"LPT1.MARROWLACE", false}, NameCase{"Nul.marrowlace", false}));

struct RecoveryCase {
  std::string name;
  bool valid;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.name); }

class RecoveryName : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryName, FollowsTheRecoveryRule) {
  EXPECT_EQ(is_recovery_name(GetParam().name), GetParam().valid) << GetParam().name;
}

// The 128 and 129 byte rows mark the length limit. "a%20b" fails on the percent sign itself: this
// rule decodes nothing. A leading "-" or "_" is accepted, while a dot is refused at either end,
// which also rules out "..".
INSTANTIATE_TEST_SUITE_P(Table, RecoveryName,
                         ::testing::Values(RecoveryCase{"session-1f3a.json", true},
                                           RecoveryCase{"7c1e.marrowlace", true}, RecoveryCase{"-x", true},
                                           RecoveryCase{"_x", true}, RecoveryCase{std::string(128, 'a'), true},
                                           RecoveryCase{std::string(129, 'a'), false}, RecoveryCase{".hidden", false},
                                           RecoveryCase{"a.", false}, RecoveryCase{"a/b", false},
                                           RecoveryCase{"", false}, RecoveryCase{"a b", false},
                                           RecoveryCase{"a%20b", false}, RecoveryCase{"..", false}));

TEST(PathRules, PlainAbsolutePathsHaveARootAndNoParentSteps) {
  EXPECT_TRUE(is_plain_absolute("/home/ann/Owl.marrowlace"));
  EXPECT_FALSE(is_plain_absolute("home/ann/Owl.marrowlace"));
  EXPECT_FALSE(is_plain_absolute("/home/ann/../bob/Owl.marrowlace"));
  // "..x" merely begins with two dots; only a component that is exactly ".." counts as a parent
  // step.
  EXPECT_TRUE(is_plain_absolute("/home/ann/..x/Owl.marrowlace"));
}

TEST(PathRules, PathsCompareComponentByComponentWithCase) {
  // The doubled separator vanishes when the path is split into components, and the trailing one is
  // removed before comparing.
  EXPECT_TRUE(same_path("/home//ann/Charts", "/home/ann/Charts/"));
  EXPECT_FALSE(same_path("/home/ann/charts", "/home/ann/Charts"));
  // Both name the same folder on disk, but the comparison does not resolve "..".
  EXPECT_FALSE(same_path("/home/ann/Charts/../Charts", "/home/ann/Charts"));
}

// The last dot decides, so "Owl.marrowlace.png" is a png. A file called "marrowlace" has no dot
// and thus no extension, and the dot in "/a.b/Owl" belongs to the folder.
TEST(PathRules, ExtensionsCompareAsciiLettersWithoutCase) {
  EXPECT_TRUE(has_extension("/a/Owl.MARROWLACE", "marrowlace"));
  EXPECT_FALSE(has_extension("/a/Owl.marrowlace.png", "marrowlace"));
  EXPECT_FALSE(has_extension("/a/marrowlace", "marrowlace"));
  EXPECT_EQ(extension_of("/a.b/Owl"), std::nullopt);
}

TEST(PathRules, TextOfAPathReplacesBytesThatAreNotUtf8) {
  // FF can never start a UTF-8 sequence; it alone is replaced and the "x" after it survives.
  EXPECT_EQ(path_text("/a/\xFFx"), "/a/\xEF\xBF\xBDx");
  EXPECT_EQ(path_text("/a/\xC3\xA9"), "/a/\xC3\xA9");
}

}  // namespace
}  // namespace marrowlace::files
