// Needs a display (./test runs these under Xvfb).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <filesystem>

#include "shell/app.h"
#include "shell/snapshot.h"
#include "shell/web_home_testing.h"
#include "shell/window.h"

namespace marrowlace::shell {
namespace {

constexpr char kRedPage[] = R"(<body style="margin:0;background:#c03020"></body>)";

struct SnapshotRun {
  App* app = nullptr;
  std::optional<core::Bytes> png;
  std::string failure;
  bool taken = false;
  bool timed_out = false;
};

void loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* run = static_cast<SnapshotRun*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  if (!uri || !g_str_has_suffix(uri, "/red.html")) {
    webkit_web_view_load_html(view, kRedPage, "app://localhost/red.html");
    return;
  }
  snapshot_view(view, 64, [run](std::optional<core::Bytes> png, std::string failure) {
    run->png = std::move(png);
    run->failure = std::move(failure);
    run->taken = true;
    g_application_quit(G_APPLICATION(run->app->gtk()));
  });
}

struct Reading {
  const core::Bytes* bytes;
  std::size_t at = 0;
};

cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reading = static_cast<Reading*>(closure);
  if (reading->at + length > reading->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reading->bytes->data() + reading->at, length);
  reading->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The picture behind webview/snapshot: the web view's own drawing of the
// page it shows, scaled to the width asked for.
TEST(WindowSnapshot, IsTheViewsOwnDrawingOfItsPage) {
  const auto home = std::filesystem::temp_directory_path() / ("vq-snapshot-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  auto context = config::build_app_context(config::AssetTable{});
  ASSERT_TRUE(context.ok());
  SnapshotRun run;
  AppBuilder builder;
  builder.setup([&run](App& app) {
    run.app = &app;
    g_signal_connect(app.window("main")->web_view(), "load-changed", G_CALLBACK(loaded), &run);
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
  app.value()->run([](App&, RunEvent) {});

  EXPECT_FALSE(run.timed_out);
  ASSERT_TRUE(run.taken);
  ASSERT_TRUE(run.png) << run.failure;
  Reading reading{&*run.png};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(read_bytes, &reading);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  EXPECT_EQ(width, 64);
  EXPECT_GT(height, 0);
  // The middle pixel is the page's red (BGRA in memory).
  const unsigned char* at =
      cairo_image_surface_get_data(picture) + (height / 2) * cairo_image_surface_get_stride(picture) + (width / 2) * 4;
  EXPECT_NEAR(at[2], 0xc0, 4);
  EXPECT_NEAR(at[1], 0x30, 4);
  EXPECT_NEAR(at[0], 0x20, 4);
  cairo_surface_destroy(picture);
  testing::remove_web_home(home);
}

}  // namespace
}  // namespace marrowlace::shell
