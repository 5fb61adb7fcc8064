/*
 * Checks the assembled configuration against literal values, then the window icon and the two
 * parsers on their own. The context tests each build a fresh AppContext through built(), so they
 * share no state and can run in any order.
 */
#include "config/app_context.h"

#include <gtest/gtest.h>

#include "config/build_settings.h"

namespace marrowlace::config {
namespace {

// The context is moved out because it owns its asset source through a unique_ptr and cannot be
// copied.
AppContext built() {
  auto context = build_app_context(AssetTable{});
  EXPECT_TRUE(context.ok());
  return std::move(context).value();
}

TEST(AppContext, IdentityAndTheMainWindow) {
  const AppContext context = built();
  EXPECT_EQ(context.configuration.identifier, "com.orlendale.marrowlace");
  EXPECT_EQ(context.configuration.product_name, "Marrowlace");
  EXPECT_EQ(context.configuration.version, "1.0.2");
  EXPECT_EQ(context.identity.version, (SemVer{1, 0, 2, "", ""}));
  EXPECT_EQ(context.identity.description, "Marrowlace - crochet & needlework graphing app");
  EXPECT_EQ(context.identity.short_name, "marrowlace");

  ASSERT_EQ(context.configuration.windows.size(), 1u);
  const WindowSettings& w = context.configuration.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Marrowlace");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 800);
  EXPECT_EQ(w.min_width, 960);
  EXPECT_EQ(w.min_height, 640);
  // main_window() leaves this and zoom_hotkeys_enabled alone, so these two checks pin the defaults
  // of WindowSettings.
  EXPECT_FALSE(w.max_width.has_value());
  EXPECT_TRUE(w.center);
  EXPECT_EQ(w.background_color, (Rgba{242, 236, 225, 255}));
  EXPECT_FALSE(w.drag_drop_enabled);
  EXPECT_FALSE(w.incognito);
  EXPECT_FALSE(w.zoom_hotkeys_enabled);
}

// Development has one directive fewer, form-action, and differs in the sources of two others,
// connect-src and script-src.
TEST(AppContext, PoliciesDifferOnlyWhereDevelopmentNeedsIt) {
  const AppContext context = built();
  const ContentPolicy& prod = *context.configuration.production_policy;
  const ContentPolicy& dev = *context.configuration.development_policy;
  EXPECT_EQ(prod.size(), 10u);
  EXPECT_EQ(dev.size(), 9u);
  EXPECT_EQ(prod.at("connect-src"), "'self' ipc: http://ipc.localhost");
  EXPECT_EQ(dev.at("connect-src"), "'self' ipc: http://ipc.localhost ws://localhost:1420");
  EXPECT_EQ(dev.at("script-src"), "'self' 'unsafe-inline'");
  EXPECT_EQ(prod.at("img-src"), std::string("'self' data: blob: ") + build::kServiceOrigin);
  EXPECT_FALSE(dev.contains("form-action"));
  // Walks the development policy, so the directive it lacks is never compared, and at() would
  // throw on one that production does not have.
  for (const auto& [name, sources] : dev) {
    if (name != "connect-src" && name != "script-src") {
      EXPECT_EQ(sources, prod.at(name)) << name;
    }
  }
}

TEST(AppContext, PluginSettings) {
  // Binding a reference to a member of the temporary keeps the whole AppContext alive until the
  // test ends.
  const auto& plugins = built().configuration.plugins;
  // Comparing the dumped text also pins the shape, an array inside nested objects, which the brace
  // lists in plugin_settings() could easily change.
  EXPECT_EQ(plugins["deep-link"].dump(), R"({"desktop":{"schemes":["marrowlace"]}})");
  const auto& updater = plugins["updater"];
  EXPECT_EQ(updater["endpoints"][0],
            std::string(build::kServiceOrigin) + "/api/v1/updates/{{target}}/{{arch}}/{{current_version}}");
  EXPECT_EQ(updater["windows"].dump(), R"({"installMode":"passive"})");
  EXPECT_EQ(updater["pubkey"].get<std::string>().size(), 152u);
  EXPECT_FALSE(updater.contains("dangerousInsecureTransportProtocol"));
}

// A pixel's alpha is at (row * 16 + column) * 4 + 3, so row 8, column 8 is byte 547 of the 16 * 16
// * 4 = 1024.
TEST(AppContext, WindowIconIsAnOpaqueMarkOnAClearGround) {
  const WindowIcon icon = window_icon_pixels();
  EXPECT_EQ(icon.size(), 1024u);
  EXPECT_EQ(icon[3], 0);                       // corner pixel is clear
  EXPECT_EQ(icon[(8 * 16 + 8) * 4 + 3], 255);  // centre is opaque
}

TEST(ParseSemver, AcceptsVersionsAndRefusesOthers) {
  EXPECT_EQ(parse_semver("1.0.2").value(), (SemVer{1, 0, 2, "", ""}));
  EXPECT_EQ(parse_semver("2.10.0-beta.1+abc").value(), (SemVer{2, 10, 0, "beta.1", "abc"}));
  // Covers missing and surplus numbers, a leading zero, a letter, and a hyphen or plus with
  // nothing after it.
  for (const char* bad : {"", "1", "1.0", "1.0.2.3", "01.0.2", "1.x.2", "1.0.2-", "1.0.2+"}) {
    EXPECT_FALSE(parse_semver(bad).ok()) << bad;
  }
}

TEST(ParseUrl, DevelopmentServerAddress) {
  const Url url = parse_url("http://localhost:1420/").value();
  EXPECT_EQ(url.scheme, "http");
  EXPECT_EQ(url.host, "localhost");
  EXPECT_EQ(url.port, 1420u);
  EXPECT_EQ(url.path, "/");
  // The three refusals are a missing "://", an empty host and a port above 65535.
  EXPECT_FALSE(parse_url("localhost:1420").ok());
  EXPECT_FALSE(parse_url("http://:1420/").ok());
  EXPECT_FALSE(parse_url("http://localhost:99999/").ok());
}

}  // namespace
}  // namespace marrowlace::config
