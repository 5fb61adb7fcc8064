// Needs a display (./test runs these under Xvfb).
#include "shell/window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "shell/app.h"
#include "shell/web_home_testing.h"

namespace marrowlace::shell {
namespace {

// A page whose event function takes "close-requested" (answers true) holds
// the close; a page without a live handler lets the window close.
constexpr char kHoldingPage[] = R"(<script>
  window.seen = [];
  window.__marrowlaceEvent = (name) => { window.seen.push(name); return name === "close-requested"; };
</script>)";
// Undefined is not a boolean, so close_answered takes this page as not holding the close.
constexpr char kFailedPage[] = R"(<script>window.__marrowlaceEvent = () => undefined;</script>)";

// Never hangs the suite: ends the run after 30 s and notes that it had to.
void quit_after_30_s(App& app, bool& timed_out) {
  struct Deadline {
    App* app;
    bool* timed_out;
  };
  // The destroy function frees the Deadline whenever the source goes, after firing or with the
  // main context. The flag it points to must outlive the run.
  g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, 30,
      [](gpointer data) {
        auto* deadline = static_cast<Deadline*>(data);
        *deadline->timed_out = true;
        g_application_quit(G_APPLICATION(deadline->app->gtk()));
        return G_SOURCE_REMOVE;
      },
      new Deadline{&app, &timed_out}, [](gpointer data) { delete static_cast<Deadline*>(data); });
}

// The state of one close test, handed through the callbacks as a plain pointer. The step goes from
// 0 to 1 when the holding page is requested, to 2 when its close is asked for and to 3 when the
// failed page's close is.
struct CloseRun {
  App* app = nullptr;
  int step = 0;
  std::string seen_while_held;
  bool timed_out = false;
};

WebKitWebView* main_view(CloseRun* run) { return run->app->window("main")->web_view(); }

// The callback must return G_SOURCE_REMOVE, or the timer would repeat.
void after_ms(guint ms, GSourceFunc f, CloseRun* run) { g_timeout_add(ms, f, run); }

// Takes the list of events the page saw while it held the close, then moves the run on. If the
// script failed, the text stays empty and the run still continues, so the test's comparison
// reports it.
void read_seen(GObject* view, GAsyncResult* result, gpointer data) {
  auto* run = static_cast<CloseRun*>(data);
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    gchar* text = jsc_value_to_string(value);
    run->seen_while_held = text;
    g_free(text);
    g_object_unref(value);
  }
  // Still here: the page held the close. Now a page that cannot hold it.
  webkit_web_view_load_html(main_view(run), kFailedPage, "app://localhost/failed.html");
}

bool showing(WebKitWebView* view, const char* page) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri && g_str_has_suffix(uri, page);
}

// Drives the close test from one finished load to the next: index.html, then the holding page,
// then the failed page. The address tells which page has finished, and the check for step 0 lets
// the start page begin the sequence only once.
void loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* run = static_cast<CloseRun*>(data);
  if (showing(view, "/held.html")) {
    run->step = 2;
    gtk_window_close(run->app->window("main")->gtk_window());
    // The close request and the page's answer both travel asynchronously, so the half second gives
    // them time to arrive. Reading the page afterwards also depends on the window still being
    // there.
    after_ms(
        500,
        [](gpointer data) {
          auto* run = static_cast<CloseRun*>(data);
          webkit_web_view_evaluate_javascript(main_view(run), "JSON.stringify(window.seen)", -1, nullptr, nullptr,
                                              nullptr, read_seen, run);
          return G_SOURCE_REMOVE;
        },
        run);
  } else if (showing(view, "/failed.html")) {
    // Closing ends the run: the last window is gone.
    run->step = 3;
    gtk_window_close(run->app->window("main")->gtk_window());
  } else if (showing(view, "/index.html") && run->step == 0) {
    run->step = 1;
    webkit_web_view_load_html(view, kHoldingPage, "app://localhost/held.html");
  }
}

TEST(WindowNavigation, OnlyTheProgramsOwnPagesMayBeShown) {
  // The refused addresses probe the edges of the prefix check: the origin in the middle of another
  // address, a longer host that begins the same way, and the bare origin without its slash.
  const std::pair<const char*, bool> cases[] = {
      {"app://localhost/index.html", true},
      {"app://localhost/", true},
      {"about:blank", true},
      {"about:srcdoc", true},
      {"blob:app://localhost/5b1f", true},
      {"file:///tests/page.html", true},  // the window's own start address
      {"http://127.0.0.1:8080/", false},
      {"https://example.org/app://localhost/", false},
      {"app://localhost.example.org/index.html", false},
      {"app://localhostx/index.html", false},
      {"app://localhost", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hello", false},
      {"blob:http://127.0.0.1/5b1f", false},
      {"about:config", false},
  };
  for (const auto& [address, allowed] : cases) {
    EXPECT_EQ(may_navigate_to(address, "file:///tests/page.html"), allowed) << address;
  }
  // With no start address, an empty address must not count as equal to it.
  EXPECT_FALSE(may_navigate_to("", ""));
}

TEST(WindowClose, HeldOnlyWhileALiveHandlerTakesTheRequest) {
  // The process id in the path keeps two runs at the same time from sharing a directory.
  const auto home = std::filesystem::temp_directory_path() / ("vq-close-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  auto context = config::build_app_context(config::AssetTable{});
  ASSERT_TRUE(context.ok());
  CloseRun run;
  AppBuilder builder;
  // The callbacks keep pointers into run, which is declared before the app and therefore outlives
  // it.
  builder.setup([&run](App& app) {
    run.app = &app;
    g_signal_connect(app.window("main")->web_view(), "load-changed", G_CALLBACK(loaded), &run);
    quit_after_30_s(app, run.timed_out);
  });
  auto app = builder.build(std::move(context).value(), {"marrowlace"});
  ASSERT_TRUE(app.ok()) << app.error().message;
  app.value()->run([](App&, RunEvent) {});

  // The page was told exactly once. Step 3 shows only that the second close was asked for; that
  // the window really closed shows in the run ending without the deadline.
  EXPECT_EQ(run.seen_while_held, R"(["close-requested"])");
  EXPECT_EQ(run.step, 3);
  EXPECT_FALSE(run.timed_out);
  testing::remove_web_home(home);
}

TEST(PageRestarts, AFewEndsAreRestartedButNotAPageThatKeepsFailing) {
  using namespace std::chrono_literals;
  // The times are made up from a fixed start, so the cases do not wait for a real clock.
  const PageRestarts::Clock::time_point t0{};
  struct Case {
    std::vector<std::chrono::seconds> ends;
    bool last_restarted;
  };
  // In the fourth case the end at 0 s is a full minute old at 60 s, which leaves those at 10, 20
  // and 60 s: three, still allowed. In the last case a refusal at 3 s must not be permanent, since
  // by 70 s all the earlier ends are too old to count.
  const Case cases[] = {
      {{0s}, true},
      {{0s, 10s, 20s}, true},
      {{0s, 10s, 20s, 30s}, false},  // the fourth within a minute
      {{0s, 10s, 20s, 60s}, true},   // the first has left the minute
      {{0s, 1s, 2s, 3s, 70s}, true},
  };
  for (const auto& c : cases) {
    PageRestarts restarts;
    bool restarted = false;
    // Only the answer to the last end is compared; the earlier calls build up the history it
    // depends on.
    for (auto at : c.ends) restarted = restarts.record_end(t0 + at);
    EXPECT_EQ(restarted, c.last_restarted) << c.ends.size() << " ends, the last at " << c.ends.back().count() << " s";
  }
}

// The web process is ended under the page (as a crash of the web engine
// would end it): the window loads its start page again rather than keeping
// a dead picture.
TEST(WindowWebProcess, AnEndedWebProcessLoadsTheStartPageAgain) {
  const auto home = std::filesystem::temp_directory_path() / ("vq-ended-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  auto context = config::build_app_context(config::AssetTable{});
  ASSERT_TRUE(context.ok());
  struct Run {
    App* app = nullptr;
    int loads = 0;
    bool timed_out = false;
  } run;
  AppBuilder builder;
  builder.setup([&run](App& app) {
    run.app = &app;
    // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
    g_signal_connect(app.window("main")->web_view(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
                       auto* run = static_cast<Run*>(data);
                       if (event != WEBKIT_LOAD_FINISHED || !showing(view, "/index.html")) return;
                       // The first finished load ends the web process, and the window's own
                       // handler must then bring about the second, which quits the run. Without a
                       // reload the deadline ends it with one load counted.
                       if (++run->loads == 1) {
                         // The window receives this as an end requested through the API, which it
                         // counts and answers like a crash.
                         webkit_web_view_terminate_web_process(view);
                       } else {
                         g_application_quit(G_APPLICATION(run->app->gtk()));
                       }
                     }),
                     &run);
    quit_after_30_s(app, run.timed_out);
  });
  auto app = builder.build(std::move(context).value(), {"marrowlace"});
  ASSERT_TRUE(app.ok()) << app.error().message;
  app.value()->run([](App&, RunEvent) {});

  EXPECT_EQ(run.loads, 2);
  EXPECT_FALSE(run.timed_out);
  testing::remove_web_home(home);
}

}  // namespace
}  // namespace marrowlace::shell
