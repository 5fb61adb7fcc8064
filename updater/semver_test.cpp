/*
 * Checks that valid texts survive a round trip through parse_semver and to_string, that malformed
 * ones are refused, and that release_is_newer and version_differs rank by precedence. The ranking
 * cases form a table run by one parameterized test, which reads both texts through a shared
 * helper. In that table the two answers part only where the release ranks lower, as 1.2.2 against
 * 1.2.3.
 */
#include "updater/semver.h"

#include <gtest/gtest.h>

namespace marrowlace::updater {
namespace {

// A text that does not parse fails the test without stopping it and yields 0.0.0, so value() is
// not called on an error.
SemVer v(const char* text) {
  auto parsed = parse_semver(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed ? parsed.value() : SemVer{};
}

TEST(SemVer, PrintsBackWhatItRead) {
  for (const char* text : {"1.4.0-beta.2+build.7", "0.0.0", "10.20.30-rc.1", "1.2.3+7", "18446744073709551615.0.0"}) {
    EXPECT_EQ(v(text).to_string(), text);
  }
}

// 18446744073709551616 is one past the largest 64-bit number, which the test above accepts, so
// overflow must be refused rather than wrapped to 0.
TEST(SemVer, RefusesWhatIsNoVersion) {
  for (const char* text : {"1.2", "01.2.3", "1.02.3", " 1.2.3", "1.2.3 ", "V1.2.3", "1.2.3-", "1.2.3+", "1.2.3-01",
                           "1.2.3-a..b", "1.2.3+a_b", "1.2.3.4", "18446744073709551616.0.0", ""}) {
    EXPECT_FALSE(parse_semver(text).ok()) << '"' << text << '"';
  }
}

struct Rule {
  const char* running;
  const char* release;
  bool newer;    // offered by default
  bool differs;  // offered with downgrades allowed
};

class VersionRules : public testing::TestWithParam<Rule> {};

TEST_P(VersionRules, OfferTheReleaseByPrecedence) {
  const auto& c = GetParam();
  EXPECT_EQ(release_is_newer(v(c.running), v(c.release)), c.newer);
  EXPECT_EQ(version_differs(v(c.running), v(c.release)), c.differs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRules,
    testing::Values(Rule{"1.2.3", "1.2.3", false, false}, Rule{"1.2.3", "1.2.2", false, true},
                    Rule{"1.2.3", "1.3.0", true, true}, Rule{"1.9.0", "1.10.0", true, true},
                    Rule{"1.3.0-alpha.2", "1.3.0-beta.1", true, true}, Rule{"1.3.0-beta.1", "1.3.0", true, true},
                    Rule{"1.3.0", "1.3.0-rc.1", false, true}, Rule{"1.0.0-alpha", "1.0.0-alpha.1", true, true},
                    Rule{"1.0.0-alpha.1", "1.0.0-alpha.beta", true, true},
                    Rule{"1.0.0-beta.2", "1.0.0-beta.11", true, true}, Rule{"1.0.0-rc.1", "1.0.0-beta.11", false, true},
                    // Build metadata names the same release: offering 1.2.3+7 to an
                    // installed 1.2.3 would offer it again after every install.
                    Rule{"1.2.3", "1.2.3+7", false, false}, Rule{"1.2.3+7", "1.2.3+8", false, false},
                    Rule{"1.2.3+8", "1.2.4+1", true, true}));

}  // namespace
}  // namespace marrowlace::updater
