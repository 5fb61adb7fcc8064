#include "updater/updater_settings.h"

#include <gtest/gtest.h>

namespace marrowlace::updater {
namespace {

using json = nlohmann::ordered_json;

TEST(UpdaterSettings, ReadsTheBuiltInForm) {
  const json settings = {{"endpoints", {"https://svc.example/api/v1/updates/{{target}}/{{arch}}/{{current_version}}"}},
                         {"pubkey", "cHVia2V5"},
                         {"windows", {{"installMode", "passive"}}}};
  auto parsed = parse_updater_settings(settings);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  EXPECT_EQ(parsed.value().install_mode, InstallMode::passive);
  EXPECT_FALSE(parsed.value().dangerous_accept_invalid_certs);
}

struct Refusal {
  const char* name;
  json settings;
  const char* message;
};

class UpdaterSettingsRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(UpdaterSettingsRefusal, GivesTheUpdatersMessage) {
  auto parsed = parse_updater_settings(GetParam().settings);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterSettingsRefusal,
    testing::Values(Refusal{"plain_http", json{{"endpoints", {"http://svc.example/u"}}, {"pubkey", "k"}},
                            "The configured updater endpoint must use a secure protocol like `https`."},
                    Refusal{"no_endpoints", json{{"endpoints", json::array()}, {"pubkey", "k"}},
                            "Updater does not have any endpoints set."},
                    Refusal{"missing_endpoints", json{{"pubkey", "k"}}, "Updater does not have any endpoints set."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdaterSettings, InsecureTransportOnlyWhenAskedFor) {
  const json settings = {
      {"endpoints", {"http://127.0.0.1:9/u"}}, {"pubkey", "k"}, {"dangerousInsecureTransportProtocol", true}};
  EXPECT_TRUE(parse_updater_settings(settings).ok());
}

}  // namespace
}  // namespace marrowlace::updater
