#include "updater/updater_plugin.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "updater/testing/minisign_keys.h"
#include "updater/testing/service_fixture.h"

namespace marrowlace::updater {
namespace {

using json = nlohmann::json;
using testing::MinisignKey;

// The prepared release is signed over exactly these bytes; a test that serves another package has
// to sign the release again.
const std::string kPackage = "a package";

// Every test gets its own plugin with an empty table, so ids from one test mean nothing in
// another.
class UpdaterOperations : public testing::ServiceTest {
 protected:
  void SetUp() override {
    key_ = MinisignKey::generate();
    // Only the trusted authority is overridden; the endpoint and the key go through the settings,
    // as in the program.
    plugin_ = std::make_unique<UpdaterPlugin>(UpdaterOverrides{std::nullopt, std::nullopt, {service().ca_file()}});
    // The placeholders are filled in by the check, which makes the path /u/linux/1.2.3, the one
    // the tests script.
    const nlohmann::ordered_json settings = {{"endpoints", {service().url("/u/{{target}}/{{current_version}}")}},
                                             {"pubkey", key_.pubkey()}};
    ASSERT_TRUE(plugin_->configure(settings, parse_semver("1.2.3").value()).ok());
    const std::vector<std::uint8_t> bytes(kPackage.begin(), kPackage.end());
    release_ = {{"version", "1.3.0"},
                {"notes", "New"},
                {"pub_date", "2026-12-01T10:00:00Z"},
                {"platforms", {{"linux-x86_64", {{"url", service().url("/pkg")}, {"signature", key_.sign(bytes)}}}}}};
  }

  static core::CommandRequest request(const char* name, const json& args) { return {name, args, {}}; }
  // The answer as text: the JSON value, or "rejected: <text>".
  static std::string text(const core::Reply& reply) {
    // `dump` puts a text in quotes, hence the escaped quotes in the expected rejections.
    return reply.kind == core::Reply::Kind::rejection ? "rejected: " + reply.value.dump() : reply.value.dump();
  }

  MinisignKey key_;
  std::unique_ptr<UpdaterPlugin> plugin_;
  json release_;
};

TEST_F(UpdaterOperations, CheckAnswersTheMetadataInItsOrder) {
  service().script({{"/u/linux/1.2.3", testing::json_answer(release_)}});
  // The arrays are spelled out because a braced list of two strings inside braces would become an
  // object with one key rather than a list of pairs.
  const auto reply = plugin_->check(
      request("updater/check", {{"headers", json::array({json::array({"x-vq-update-channel", "beta"})})}}));
  ASSERT_EQ(reply.kind, core::Reply::Kind::json) << text(reply);
  std::vector<std::string> keys;
  // The reply keeps the order of insertion, so walking it shows the order the interface receives.
  for (const auto& [k, v] : reply.value.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"rid", "currentVersion", "version", "date", "body", "rawJson"}));
  EXPECT_EQ(reply.value["currentVersion"], "1.2.3");
  EXPECT_EQ(reply.value["version"], "1.3.0");
  EXPECT_EQ(reply.value["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ(reply.value["body"], "New");
  // Converted first, since `release_` has its keys sorted and the answer keeps them as they came.
  EXPECT_EQ(json(reply.value["rawJson"]), release_);
  EXPECT_EQ(service().take_requests().at(0)["headers"]["x-vq-update-channel"], "beta");
}

TEST_F(UpdaterOperations, DownloadKeepsOnlyVerifiedPackages) {
  // The package is missing at first, which makes the first download fail while the check succeeds.
  service().script({{"/u/linux/1.2.3", testing::json_answer(release_)}, {"/pkg", {{"status", 404}}}});
  const auto offer = plugin_->check(request("updater/check", json::object()));
  ASSERT_EQ(offer.kind, core::Reply::Kind::json) << text(offer);
  const auto rid = offer.value["rid"].get<std::uint32_t>();
  json events = json::array();
  const auto emit = [&events](const nlohmann::ordered_json& e) { events.push_back(json(e)); };

  EXPECT_EQ(text(plugin_->download(request("updater/download", {{"rid", rid}}), emit)),
            "rejected: \"`Download request failed with status: 404 Not Found`\"");
  // The update stays usable after a failed download.
  service().script({{"/pkg", {{"body", kPackage}}}});
  const auto downloaded = plugin_->download(request("updater/download", {{"rid", rid}}), emit);
  ASSERT_EQ(downloaded.kind, core::Reply::Kind::json) << text(downloaded);
  EXPECT_NE(downloaded.value.get<std::uint32_t>(), rid);
  // The list gathers the events of both attempts; the last one belongs to the successful download.
  EXPECT_EQ(events.back(), json({{"event", "Finished"}}));
  // A package is not an update.
  EXPECT_EQ(text(plugin_->download(request("updater/download", {{"rid", downloaded.value}}), emit)),
            "rejected: \"The resource id " + downloaded.value.dump() + " is invalid.\"");
}

TEST_F(UpdaterOperations, RefusesBeforeAnyRequest) {
  service().script({});
  struct Case {
    const char* name;
    const char* command;
    json args;
    std::string rejection;
  };
  // A rejection is searched for in the quoted answer. Entries with their own quotes therefore fix
  // the whole text, while "timeout" or "rid" only asks that the argument be named. The id 99 is
  // unknown because nothing was added to the table.
  const std::vector<Case> cases = {
      {"blank_in_header_name",
       "updater/check",
       {{"headers", json::array({json::array({"x channel", "beta"})})}},
       "\"invalid HTTP header name\""},
      {"bad_header_value",
       "updater/check",
       {{"headers", json::array({json::array({"x-channel", "a\rb"})})}},
       "\"failed to parse header value\""},
      {"negative_timeout", "updater/check", {{"timeout", -1}}, "timeout"},
      {"fractional_timeout", "updater/check", {{"timeout", 1.5}}, "timeout"},
      {"header_not_a_pair", "updater/check", {{"headers", {{"x"}}}}, "[name, value] pair"},
      {"bad_proxy", "updater/check", {{"proxy", "no proxy"}}, "invalid URL"},
      {"unknown_rid", "updater/download", {{"rid", 99}}, "\"The resource id 99 is invalid.\""},
      {"rid_missing", "updater/download", json::object(), "rid"},
  };
  for (const auto& c : cases) {
    const auto reply = std::string(c.command) == "updater/check"
                           ? plugin_->check(request(c.command, c.args))
                           : plugin_->download(request(c.command, c.args), [](const nlohmann::ordered_json&) {});
    ASSERT_EQ(reply.kind, core::Reply::Kind::rejection) << c.name;
    EXPECT_NE(reply.value.dump().find(c.rejection), std::string::npos) << c.name << ": " << reply.value.dump();
  }
  // The rejections alone would not show that the arguments were refused before anything was sent;
  // the empty request list does.
  EXPECT_TRUE(service().take_requests().empty());
}

TEST_F(UpdaterOperations, AFailedStartKeepsThePackageForAnotherTry) {
  // The beginning "MZ" is that of a Windows executable, so the package is handed to the starter as
  // an installer.
  const std::string installer = "MZ installer";
  // The signature from `SetUp` covers the other package, so without this the download would be
  // refused.
  release_["platforms"]["linux-x86_64"]["signature"] =
      key_.sign(std::vector<std::uint8_t>(installer.begin(), installer.end()));
  service().script({{"/u/linux/1.2.3", testing::json_answer(release_)}, {"/pkg", {{"body", installer}}}});
  const auto offer = plugin_->check(request("updater/check", json::object()));
  ASSERT_EQ(offer.kind, core::Reply::Kind::json) << text(offer);
  const auto update_rid = offer.value["rid"].get<std::uint32_t>();
  const auto bytes =
      plugin_->download(request("updater/download", {{"rid", update_rid}}), [](const nlohmann::ordered_json&) {});
  ASSERT_EQ(bytes.kind, core::Reply::Kind::json) << text(bytes);
  const json args = {{"updateRid", update_rid}, {"bytesRid", bytes.value}};

  const auto root = std::filesystem::temp_directory_path() / ("updater-plugin-" + std::to_string(::getpid()));
  std::vector<std::string> started;
  bool start_fails = true;
  const Installation installation{
      root, nullptr,
      [&](const InstallerCommand& command, const std::filesystem::path&) -> UpdaterResult<Done> {
        // Recorded before the failure is answered, so the failed attempt appears in `started` as
        // well.
        started.push_back(command.parameter_text());
        if (start_fails) return updater_error(UpdaterError::Io, "The system cannot start it.");
        return Done{};
      },
      std::nullopt};
  // The final true asks for a relaunch; the first attempt leaves it standing, the second overrules
  // it.
  const InstallSettings settings{"Marrowlace", InstallMode::passive, {}, {"/opt/marrowlace"}, true};

  EXPECT_EQ(text(plugin_->install(request("updater/install", args), settings, installation)),
            "rejected: \"The system cannot start it.\"");
  start_fails = false;
  // `restartAfterInstall` false: no relaunch arguments.
  json again = args;
  again["restartAfterInstall"] = false;
  // The same package id as in the failed attempt, which proves that the entry outlived it.
  EXPECT_EQ(text(plugin_->install(request("updater/install", again), settings, installation)), "null");
  // The first command carries /R and /ARGS for the relaunch. The second has neither, since the
  // argument false replaced the setting for that call.
  EXPECT_EQ(started, (std::vector<std::string>{"/P /UPDATE /R /ARGS", "/P /UPDATE"}));
  // The started package is gone from the table; the update is not a package.
  EXPECT_EQ(text(plugin_->install(request("updater/install", args), settings, installation)),
            "rejected: \"The resource id " + bytes.value.dump() + " is invalid.\"");
  // This id is in the table but belongs to an update, so the test of the kind refuses it with the
  // same text as an unknown one.
  EXPECT_EQ(text(plugin_->install(request("updater/install", {{"updateRid", update_rid}, {"bytesRid", update_rid}}),
                                  settings, installation)),
            "rejected: \"The resource id " + std::to_string(update_rid) + " is invalid.\"");
  std::filesystem::remove_all(root);
}

TEST_F(UpdaterOperations, WithoutEndpointsEveryCheckSaysSo) {
  UpdaterPlugin plugin;
  // A key alone is enough for `configure`; the missing endpoints come to light only at the check,
  // which answers without asking the service.
  ASSERT_TRUE(plugin.configure({{"pubkey", key_.pubkey()}}, parse_semver("1.2.3").value()).ok());
  EXPECT_EQ(text(plugin.check(request("updater/check", json::object()))),
            "rejected: \"Updater does not have any endpoints set.\"");
}

}  // namespace
}  // namespace marrowlace::updater
