// Needs a display (./test runs these under Xvfb).
#include "shell/page_events.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <thread>

#include "base/testing/beside_program.h"
#include "shell/app.h"
#include "shell/web_home_testing.h"
#include "shell/window.h"
#include "tools/asset_packer/asset_packing.h"

namespace marrowlace::shell {
namespace {

// The end-to-end test pages, packed as the build packs the interface.
struct PackedPages {
  packing::PackedTable packed = packing::pack_folder(marrowlace::beside_program(MARROWLACE_E2E_PAGES), 1).value();
  // Turns the packer's result into the table the application is built from; each page gets an
  // empty list of hashes of its own.
  config::AssetTable table() const {
    std::vector<config::AssetEntry> entries;
    std::map<std::string, std::vector<config::CspHash>, std::less<>> pages;
    for (const auto& a : packed.assets) entries.push_back({a.key, a.brotli, a.size});
    for (const auto& page : packed.pages) pages[page] = {};
    return {std::move(entries), packed.script_digests, std::move(pages)};
  }
};

struct Probe {
  App* app = nullptr;
  std::string events;  // what the page's event function received, as JSON
};

// Last step of the run: stores the page's JSON and quits the application. If the script failed,
// events stays empty, which the test checks before it parses.
void read_events(GObject* view, GAsyncResult* result, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    gchar* text = jsc_value_to_string(value);
    probe->events = text;
    g_free(text);
    g_object_unref(value);
  }
  g_application_quit(G_APPLICATION(probe->app->gtk()));
}

// Sends one event from the main thread and one from a worker, then reads back what arrived. The
// accented letters and quotes in the path check that the payload survives being put into a script.
void emit_and_read(Probe* probe) {
  emit_to_pages(*probe->app, "open-files",
                {{"paths", {"/charts/\u00e9t\u00e9 \"x\".marrowlace"}}, {"source", "launch"}});
  // From a worker thread the event is handed over on the main thread.
  std::thread([probe] { emit_to_pages(*probe->app, "subject-progress", {{"job", 3}, {"fraction", 0.5}}); }).join();
  // join() has returned, so the worker's event is already queued at the default priority. An idle
  // source from g_idle_add has a lower priority, so the read is started after that event is
  // delivered.
  g_idle_add(
      [](gpointer data) {
        auto* probe = static_cast<Probe*>(data);
        webkit_web_view_evaluate_javascript(probe->app->window("main")->web_view(), "JSON.stringify(window.e2eEvents)",
                                            -1, nullptr, nullptr, nullptr, read_events, probe);
        return G_SOURCE_REMOVE;
      },
      probe);
}

// The page's module scripts may still be running when the load is reported
// on a busy machine: events go out once its event function exists.
void when_page_listens(Probe* probe);

// Receives the answer to when_page_listens. If the function is not there yet, or the script
// failed, it asks again after 50 ms; the test's 30 s timer bounds the repetition.
void page_listens(GObject* view, GAsyncResult* result, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  bool listening = false;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    listening = jsc_value_to_boolean(value);
    g_object_unref(value);
  }
  if (listening) {
    emit_and_read(probe);
    return;
  }
  g_timeout_add(
      50,
      [](gpointer data) {
        when_page_listens(static_cast<Probe*>(data));
        return G_SOURCE_REMOVE;
      },
      probe);
}

// The answer comes later, in page_listens, because scripts run in the page's own process.
void when_page_listens(Probe* probe) {
  webkit_web_view_evaluate_javascript(probe->app->window("main")->web_view(),
                                      "typeof window.__marrowlaceEvent === 'function'", -1, nullptr, nullptr, nullptr,
                                      page_listens, probe);
}

// The signal is sent for each stage of a load, so the earlier stages are passed over.
void page_loaded(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_FINISHED) when_page_listens(static_cast<Probe*>(data));
}

TEST(PageEvents, ReachTheProgramPageThroughItsEventFunctionInOrder) {
  const auto home = std::filesystem::temp_directory_path() / ("vq-events-" + std::to_string(getpid()));
  // Set before the application is built, so that the web engine's data and cache go to this test's
  // own folder and not to the user's.
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  static const PackedPages pages;
  auto context = config::build_app_context(pages.table());
  ASSERT_TRUE(context.ok());
  Probe probe;
  AppBuilder builder;
  builder.setup([&probe](App& app) {
    probe.app = &app;
    // Connected during setup, before run() turns the main loop, so that the end of the load is not
    // missed.
    g_signal_connect(app.window("main")->web_view(), "load-changed", G_CALLBACK(page_loaded), &probe);
    g_timeout_add_seconds(
        30,
        [](gpointer gapp) {  // never hang the suite
          g_application_quit(G_APPLICATION(gapp));
          return G_SOURCE_REMOVE;
        },
        app.gtk());
  });
  auto app = builder.build(std::move(context).value(), {"marrowlace"});
  ASSERT_TRUE(app.ok()) << app.error().message;
  app.value()->run([](App&, RunEvent) {});

  ASSERT_FALSE(probe.events.empty());
  // Both sides are parsed so that the order of keys inside an object does not matter: "fraction"
  // may come before "job". The order of the array does matter, and it proves that "open-files"
  // arrived first.
  EXPECT_EQ(
      nlohmann::json::parse(probe.events),
      nlohmann::json::parse(R"([{"name":"open-files","payload":{"paths":["/charts/été \"x\".marrowlace"],)"
                            R"("source":"launch"}},{"name":"subject-progress","payload":{"fraction":0.5,"job":3}}])"));
  testing::remove_web_home(home);
}

}  // namespace
}  // namespace marrowlace::shell
