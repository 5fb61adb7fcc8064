// Needs a display (./test runs these under Xvfb).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "shell/app.h"
#include "shell/png_testing.h"
#include "shell/snapshot.h"
#include "shell/web_home_testing.h"
#include "shell/window.h"

namespace marrowlace::shell {
namespace {

constexpr char kRedPage[] = R"(<body style="margin:0;background:#c03020"></body>)";

// What the load handler, the snapshot callback and the timers share. It lives on the test's stack
// and is passed around as a raw pointer, which holds because the test stays inside the
// application's run while they fire.
struct SnapshotRun {
  App* app = nullptr;
  WebKitWebView* view = nullptr;
  std::optional<core::Bytes> png;
  std::string failure;
  bool taken = false;
  bool timed_out = false;
};

// The middle pixel of a PNG answer as red, green, blue; nothing when it
// doesn't decode.
std::optional<std::array<int, 3>> middle_of(const core::Bytes& png) {
  cairo_surface_t* picture = testing::surface_of_png(png);
  std::optional<std::array<int, 3>> middle;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    // Rows are stepped by the stride, which may be larger than the width times 4 bytes.
    const unsigned char* at = cairo_image_surface_get_data(picture) +
                              static_cast<std::ptrdiff_t>(height / 2) * cairo_image_surface_get_stride(picture) +
                              static_cast<std::ptrdiff_t>(width / 2) * 4;
    middle = std::array<int, 3>{at[2], at[1], at[0]};  // BGRA in memory
  }
  cairo_surface_destroy(picture);
  return middle;
}

bool is_red(const std::array<int, 3>& rgb) {
  // Allows 4 steps either way in each channel, for rounding in drawing and scaling: red may be 188
  // to 196 around 0xc0, which is 192.
  return std::abs(rgb[0] - 0xc0) <= 4 && std::abs(rgb[1] - 0x30) <= 4 && std::abs(rgb[2] - 0x20) <= 4;
}

// A page that has just finished loading may not have been painted yet on a
// loaded machine, so a picture without the red is taken again shortly.
void take(SnapshotRun* run) {
  snapshot_view(run->view, 64, [run](std::optional<core::Bytes> png, std::string failure) {
    // The colour is judged before the PNG is moved into the run below.
    const auto middle = png ? middle_of(*png) : std::nullopt;
    const bool red = middle && is_red(*middle);
    run->png = std::move(png);
    run->failure = std::move(failure);
    run->taken = true;
    // Only a picture without the red is retried. A failed snapshot ends the run at once with its
    // message, and after the timeout no new attempt is set up.
    if (run->png && !red && !run->timed_out) {
      // Each timer fires once and `take` sets the next one if needed, so attempts follow one
      // another without overlapping.
      g_timeout_add(
          100,
          [](gpointer data) {
            take(static_cast<SnapshotRun*>(data));
            return G_SOURCE_REMOVE;
          },
          run);
      return;
    }
    g_application_quit(G_APPLICATION(run->app->gtk()));
  });
}

void loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* run = static_cast<SnapshotRun*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  // The first finished load is the application's own page, which is replaced by the red one. That
  // load finishes under the address ending in /red.html, so the second call falls through to the
  // snapshot instead of loading again.
  if (!uri || !g_str_has_suffix(uri, "/red.html")) {
    webkit_web_view_load_html(view, kRedPage, "app://localhost/red.html");
    return;
  }
  run->view = view;
  take(run);
}

// The picture behind webview/snapshot: the web view's own drawing of the
// page it shows, scaled to the width asked for.
TEST(WindowSnapshot, IsTheViewsOwnDrawingOfItsPage) {
  const auto home = std::filesystem::temp_directory_path() / ("vq-snapshot-" + std::to_string(getpid()));
  // Set before the application is built, so the web engine's data and cache go to this test's own
  // folder; the process id keeps simultaneous runs apart.
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  // No assets are needed, as the test brings its own page.
  auto context = config::build_app_context(config::AssetTable{});
  ASSERT_TRUE(context.ok());
  SnapshotRun run;
  AppBuilder builder;
  builder.setup([&run](App& app) {
    run.app = &app;
    g_signal_connect(app.window("main")->web_view(), "load-changed", G_CALLBACK(loaded), &run);
    // Bounds the whole run: if the red never shows, the application quits after 30 seconds and the
    // test fails instead of hanging. The flag is set before quitting so that a late snapshot does
    // not start another retry.
    g_timeout_add_seconds(
        30,
        [](gpointer data) {
          auto* run = static_cast<SnapshotRun*>(data);
          run->timed_out = true;
          g_application_quit(G_APPLICATION(run->app->gtk()));
          return G_SOURCE_REMOVE;
        },
        &run);
  });
  auto app = builder.build(std::move(context).value(), {"marrowlace"});
  ASSERT_TRUE(app.ok()) << app.error().message;
  // Returns once a callback has quit the application; the run's fields are final for the checks
  // below.
  app.value()->run([](App&, RunEvent) {});

  EXPECT_FALSE(run.timed_out);
  ASSERT_TRUE(run.taken);
  ASSERT_TRUE(run.png) << run.failure;
  cairo_surface_t* picture = testing::surface_of_png(*run.png);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  // The width is the 64 asked for in `take`; the height follows from the window's shape, so it
  // only has to be positive.
  EXPECT_EQ(width, 64);
  EXPECT_GT(height, 0);
  const auto middle = middle_of(*run.png);
  ASSERT_TRUE(middle);
  EXPECT_TRUE(is_red(*middle)) << (*middle)[0] << "," << (*middle)[1] << "," << (*middle)[2];
  cairo_surface_destroy(picture);
  testing::remove_web_home(home);
}

}  // namespace
}  // namespace marrowlace::shell
