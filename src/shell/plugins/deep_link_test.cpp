/*
 * Drives the plugin through `configure` and `handle_args` without an app, covering the links of
 * this launch, those of a later one and settings that must be refused.
 */
#include "shell/plugins/deep_link.h"

#include <gtest/gtest.h>

namespace marrowlace::shell {
namespace {

const nlohmann::ordered_json kSettings = {{"desktop", {{"schemes", {"marrowlace"}}}}};

TEST(DeepLinks, LaunchLinksAreThoseOfAConfiguredScheme) {
  DeepLinkPlugin links;
  // "chart.marrowlace" has no colon and "https" is not configured, so both drop out. The last link
  // matches despite its capitals and keeps them.
  ASSERT_TRUE(links
                  .configure(kSettings, {"/usr/bin/marrowlace", "marrowlace:open?x=1", "chart.marrowlace",
                                         "https://example.org", "MarrowLace://share/7"})
                  .ok());
  EXPECT_EQ(links.current_links(), (std::vector<std::string>{"marrowlace:open?x=1", "MarrowLace://share/7"}));
}

TEST(DeepLinks, LaterLaunchLinksReachTheListeners) {
  DeepLinkPlugin links;
  ASSERT_TRUE(links.configure(kSettings, {"/usr/bin/marrowlace"}).ok());
  std::vector<std::string> heard;
  links.on_new_urls([&](const std::vector<std::string>& urls) { heard = urls; });
  // Unlike `configure`, this call does not skip the program path; it drops out here for want of a
  // colon.
  links.handle_args({"/usr/bin/marrowlace", "a.txt", "marrowlace:x"});
  EXPECT_EQ(heard, (std::vector<std::string>{"marrowlace:x"}));
}

TEST(DeepLinks, SettingsWithoutSchemesAreRefused) {
  DeepLinkPlugin links;
  EXPECT_FALSE(links.configure(nlohmann::ordered_json::object(), {}).ok());
  // The list is present but holds a number, which reaches the check of each scheme.
  EXPECT_FALSE(links.configure({{"desktop", {{"schemes", {1}}}}}, {}).ok());
}

}  // namespace
}  // namespace marrowlace::shell
