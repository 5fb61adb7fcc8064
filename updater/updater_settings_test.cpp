/*
 * Exercises parse_updater_settings with one typical entry and two parameterized suites, one of
 * settings that must load and one of settings that must be refused. Each table row carries its
 * JSON and the expected outcome. The row's name becomes the test's suffix, so it must be unique
 * within its suite and use only letters, digits and underscores.
 */
#include "updater/updater_settings.h"

#include <gtest/gtest.h>

namespace marrowlace::updater {
namespace {

using json = nlohmann::ordered_json;

const char* const kEndpoint = "https://svc.example/api/v1/updates/{{target}}/{{arch}}/{{current_version}}";

TEST(UpdaterSettings, ReadsTheBuiltInForm) {
  // Nested braces decide the JSON type: a list whose items are all pairs starting with a text
  // becomes an object, as for windows here, while {kEndpoint} becomes an array of one text.
  const json settings = {{"endpoints", {kEndpoint}}, {"pubkey", "cHVia2V5"}, {"windows", {{"installMode", "passive"}}}};
  auto parsed = parse_updater_settings(settings);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  EXPECT_EQ(parsed.value().endpoints, std::vector<std::string>{kEndpoint});
  EXPECT_EQ(parsed.value().install_mode, InstallMode::passive);
}

struct Accepted {
  const char* name;
  json settings;
  InstallMode mode;
  std::vector<std::string> args;
  // The expected number of endpoints; their texts are compared only in ReadsTheBuiltInForm.
  std::size_t endpoints;
};

class UpdaterSettingsAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(UpdaterSettingsAccepted, Loads) {
  auto parsed = parse_updater_settings(GetParam().settings);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  EXPECT_EQ(parsed.value().install_mode, GetParam().mode);
  EXPECT_EQ(parsed.value().installer_args, GetParam().args);
  EXPECT_EQ(parsed.value().endpoints.size(), GetParam().endpoints);
}

// Rows without an install mode expect passive, the struct's initial value. The basic_ui row also
// carries a key the parser does not look up, which must not cause a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterSettingsAccepted,
    testing::Values(
        // Without endpoints the settings load; every check then says so.
        Accepted{"no_endpoints", json{{"pubkey", "k"}}, InstallMode::passive, {}, 0},
        Accepted{"empty_pubkey", json{{"endpoints", {kEndpoint}}, {"pubkey", ""}}, InstallMode::passive, {}, 1},
        // URL parsing lowers the scheme.
        Accepted{"capital_scheme",
                 json{{"endpoints", {"HTTPS://svc.example/u"}}, {"pubkey", "k"}},
                 InstallMode::passive,
                 {},
                 1},
        Accepted{"windows_null", json{{"pubkey", "k"}, {"windows", nullptr}}, InstallMode::passive, {}, 0},
        Accepted{"hyphenated",
                 json{{"pubkey", "k"}, {"windows", {{"install-mode", "quiet"}, {"installer-args", {"/D"}}}}},
                 InstallMode::quiet,
                 {"/D"},
                 0},
        Accepted{"basic_ui",
                 json{{"pubkey", "k"}, {"windows", {{"installMode", "basicUi"}}}, {"unknown", 1}},
                 InstallMode::basicUi,
                 {},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
  const char* name;
  json settings;
  // Compared in full, so it includes the prefix that invalid() adds; the insecure-endpoint message
  // has no such prefix.
  const char* message;
};

class UpdaterSettingsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(UpdaterSettingsRefusal, GivesTheUpdatersMessage) {
  auto parsed = parse_updater_settings(GetParam().settings);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().message, GetParam().message);
}

// In plain_http the first endpoint is fine, so the row shows that the loop goes on to the second.
// The relative_endpoint message has three layers: the prefix from invalid(), the quoted URL from
// parse_absolute_url and libcurl's own wording, so a change of that wording fails the row. The
// duplicate rows give both spellings equal values, since the refusal does not depend on what they
// hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterSettingsRefusal,
    testing::Values(
        Refusal{"plain_http", json{{"endpoints", {kEndpoint, "http://svc.example/u"}}, {"pubkey", "k"}},
                "The configured updater endpoint must use a secure protocol like `https`."},
        Refusal{"no_pubkey", json{{"endpoints", {kEndpoint}}}, "invalid updater settings: missing field `pubkey`"},
        Refusal{"relative_endpoint", json{{"endpoints", {"/api/v1/updates"}}, {"pubkey", "k"}},
                "invalid updater settings: invalid URL \"/api/v1/updates\": Bad scheme"},
        Refusal{"duplicate_mode",
                json{{"pubkey", "k"}, {"windows", {{"installMode", "quiet"}, {"install-mode", "quiet"}}}},
                "invalid updater settings: duplicate field `installMode`"},
        Refusal{
            "duplicate_args",
            json{{"pubkey", "k"}, {"windows", {{"installerArgs", json::array()}, {"installer-args", json::array()}}}},
            "invalid updater settings: duplicate field `installerArgs`"},
        Refusal{"capital_passive", json{{"pubkey", "k"}, {"windows", {{"installMode", "Passive"}}}},
                "invalid updater settings: unknown variant \"Passive\" of installMode, expected one of basicUi, "
                "quiet, passive"},
        Refusal{"endpoint_number", json{{"endpoints", {1}}, {"pubkey", "k"}},
                "invalid updater settings: endpoints must be a list of texts"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace marrowlace::updater
