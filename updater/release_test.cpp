/*
 * Feeds JSON literals to the release reader and checks what comes out or why it was refused. The
 * first tests cover the static form, the dynamic form and an empty table, each followed by a
 * platform lookup. A table of faulty documents then checks the refusal texts, and the date check
 * is also called directly for forms that are awkward to reach through a document.
 */
#include "updater/release.h"

#include <gtest/gtest.h>

namespace marrowlace::updater {
namespace {

using json = nlohmann::json;

// A complete entry shared by several documents. The reader asks no more of a signature than that
// it is a string, which is why "s" passes elsewhere.
const json kEntry = {{"url", "https://dl.example/pkg.deb"}, {"signature", "c2ln"}};

TEST(ReleaseDocument, ReadsTheStaticForm) {
  // The numeric `homepage` shows that unknown fields are skipped without a type check.
  const json doc = {{"version", "v1.4.0-beta.2+build.7"},
                    {"notes", "Faster fills"},
                    {"pub_date", "2025-03-01T09:30:00Z"},
                    {"platforms", {{"linux-x86_64", kEntry}, {"windows-x86_64-nsis", kEntry}}},
                    {"homepage", 3}};
  auto read = read_remote_release(doc);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(read.value().version.to_string(), "1.4.0-beta.2+build.7");
  EXPECT_EQ(read.value().notes, "Faster fills");
  EXPECT_EQ(read.value().pub_date, "2025-03-01T09:30:00Z");
  EXPECT_EQ(platform_entry(read.value(), "linux-x86_64").value().url, "https://dl.example/pkg.deb");
  EXPECT_EQ(platform_entry(read.value(), "windows-x86_64-nsis").value().signature, "c2ln");
  // Keys match exactly.
  EXPECT_EQ(platform_entry(read.value(), "Linux-x86_64").error().message,
            "the platform `Linux-x86_64` was not found in the response `platforms` object");
}

// The two documents reach the same result by different routes. The first uses `name` and a doubled
// v, the second has a null `platforms`, which must count as absent for the top-level url to be
// used. A null `notes` likewise reads as no notes.
TEST(ReleaseDocument, TheDynamicFormAnswersEveryKey) {
  for (const json& doc : {json{{"name", "vv2.0.0"}, {"url", "https://dl.example/a"}, {"signature", "s"}},
                          json{{"version", "2.0.0"},
                               {"platforms", nullptr},
                               {"url", "https://dl.example/a"},
                               {"signature", "s"},
                               {"notes", nullptr}}}) {
    auto read = read_remote_release(doc);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().version.to_string(), "2.0.0");
    EXPECT_FALSE(read.value().notes);
    EXPECT_EQ(platform_entry(read.value(), "anything").value().url, "https://dl.example/a");
  }
}

// An empty table is a valid static form, so the read succeeds without a url and the failure moves
// to the lookup.
TEST(ReleaseDocument, AnEmptyTableFindsNothing) {
  auto read = read_remote_release(json{{"version", "1.0.0"}, {"platforms", json::object()}});
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(platform_entry(read.value(), "linux-x86_64").error().code, UpdaterError::PlatformNotFound);
}

// One faulty document with its expected refusal. `exact` is false where the text is just a
// fragment, such as the rejected version or url inside a longer message.
struct Refused {
  const char* name;
  json doc;
  const char* text;  // the whole refusal, or a part of a reader's own message
  bool exact;
};

class ReleaseRefusal : public testing::TestWithParam<Refused> {};

TEST_P(ReleaseRefusal, SaysWhy) {
  auto read = read_remote_release(GetParam().doc);
  // Has to stop the test here, as a successful read has no error to inspect below.
  ASSERT_FALSE(read.ok());
  if (GetParam().exact) {
    EXPECT_EQ(read.error().message, GetParam().text);
  } else {
    EXPECT_NE(read.error().message.find(GetParam().text), std::string::npos) << read.error().message;
  }
}

// The empty `platforms` table keeps a case to a single fault, since without it the url and
// signature would be missing too. Some rows pin less obvious choices: unused_bad_url is refused
// although the table makes that url unnecessary, and entry_without_signature is refused although
// its linux-x86_64 entry is complete. The date without an offset has 19 characters, one short of
// the minimum, and February 30 passes the layout check but fails the day check. no_url has a null
// table, so the dynamic form's requirements apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseRefusal,
    testing::Values(
        Refused{"name_and_version",
                {{"name", "1.0.0"}, {"version", "1.0.0"}, {"platforms", json::object()}},
                "duplicate field `version`",
                true},
        Refused{"no_version", {{"platforms", json::object()}}, "missing field `version`", true},
        Refused{"capital_v", {{"version", "V1.2.3"}, {"platforms", json::object()}}, "V1.2.3", false},
        Refused{"two_parts", {{"version", "1.2"}, {"platforms", json::object()}}, "1.2", false},
        Refused{"leading_zero", {{"version", "01.2.3"}, {"platforms", json::object()}}, "01.2.3", false},
        Refused{"leading_blank", {{"version", " 1.2.3"}, {"platforms", json::object()}}, " 1.2.3", false},
        Refused{"not_an_object", json::array({1}), "expected a release object", false},
        Refused{"number_notes", {{"version", "1.0.0"}, {"notes", 3}, {"platforms", json::object()}}, "`notes`", false},
        Refused{
            "number_date", {{"version", "1.0.0"}, {"pub_date", 3}, {"platforms", json::object()}}, "`pub_date`", false},
        Refused{"bad_date",
                {{"version", "1.0.0"}, {"pub_date", "2025-02-30T00:00:00Z"}, {"platforms", json::object()}},
                "invalid value for `pub_date`: ",
                false},
        Refused{"date_without_offset",
                {{"version", "1.0.0"}, {"pub_date", "2025-03-01T09:30:00"}, {"platforms", json::object()}},
                "invalid value for `pub_date`: ",
                false},
        Refused{"unused_bad_url",
                {{"version", "1.0.0"}, {"url", "not a url"}, {"platforms", json::object()}},
                "not a url",
                false},
        Refused{"no_url",
                {{"version", "1.0.0"}, {"platforms", nullptr}},
                "the `url` field was not set on the updater response",
                true},
        Refused{"no_signature",
                {{"version", "1.0.0"}, {"url", "https://dl.example/a"}},
                "the `signature` field was not set on the updater response",
                true},
        Refused{"entry_without_signature",
                {{"version", "1.0.0"},
                 {"platforms", {{"linux-x86_64", kEntry}, {"other", {{"url", "https://x.example/"}}}}}},
                "missing field `signature`",
                false},
        Refused{"entry_bad_url",
                {{"version", "1.0.0"}, {"platforms", {{"other", {{"url", "//x"}, {"signature", "s"}}}}}},
                "//x",
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReleaseDocument, ReadsRfc3339Offsets) {
  // The last date combines a leap day, second 60 and a negative offset with minutes.
  for (const char* date : {"2025-03-01T09:30:00Z", "2025-03-01T09:30:00.123+02:00", "2024-02-29T23:59:60-05:30"}) {
    EXPECT_FALSE(rfc3339_fault(date)) << date;
  }
  // Each date fails at a different stage: too short, February 29 in a common year, hour 24, and an
  // offset hour with one digit.
  for (const char* date : {"2025-03-01", "2023-02-29T00:00:00Z", "2025-03-01T24:00:00Z", "2025-03-01T09:30:00+2:00"}) {
    EXPECT_TRUE(rfc3339_fault(date)) << date;
  }
}

}  // namespace
}  // namespace marrowlace::updater
