/*
 * Adds two web view operations, which refuse when the window "main" has no web view. Printing runs
 * on the main loop and answers as soon as the print is asked for. A snapshot blocks a pool thread
 * while the main loop takes the picture, and the two meet in one shared SnapshotWait.
 */
#include "shell/plugins/webview_plugin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/command_args.h"
#include "shell/app.h"
#include "shell/print_handler.h"
#include "shell/snapshot.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

constexpr auto kSnapshotWait = std::chrono::seconds(10);

// One snapshot between the pool thread that waits for it and the main loop
// that takes it; shared, so a picture arriving after the wait gave up lands
// nowhere harmful.
struct SnapshotWait {
  // Set before the main loop is asked and only read afterwards, so app and max_width need no lock.
  App* app;
  std::uint32_t max_width;
  std::mutex mutex;
  std::condition_variable settled;
  bool done = false;
  // Empty when no picture came; failure then holds the reason.
  std::optional<core::Bytes> png;
  std::string failure;

  void finish(std::optional<core::Bytes> picture, std::string why) {
    std::lock_guard guard(mutex);
    png = std::move(picture);
    failure = std::move(why);
    done = true;
    settled.notify_one();
  }
};

gboolean start_snapshot(gpointer data) {
  // A copy of its own, because the heap-held pointer behind data is deleted once this function is
  // done, while the picture may come later. The callback below keeps another copy.
  const auto wait = *static_cast<std::shared_ptr<SnapshotWait>*>(data);
  Window* window = wait->app->window("main");
  if (!window || !window->web_view()) {
    wait->finish(std::nullopt, "the window main is gone");
    return G_SOURCE_REMOVE;
  }
  snapshot_view(window->web_view(), wait->max_width, [wait](std::optional<core::Bytes> png, std::string failure) {
    wait->finish(std::move(png), std::move(failure));
  });
  return G_SOURCE_REMOVE;
}

core::Reply snapshot(App& app, const core::PluginCall& call) {
  auto max_width = core::take<std::uint32_t>(call.request, "maxWidth");
  if (!max_width) return core::Reply::reject(max_width.error().message);
  // Both ends are allowed: 1 passes, 0 is refused.
  if (max_width.value() == 0 || max_width.value() > kSnapshotMaxWidth) {
    return core::Reply::reject(core::CommandError{core::CommandErrorKind::invalid, "maxWidth must be 1 to 4096"});
  }
  auto wait = std::make_shared<SnapshotWait>();
  wait->app = &app;
  wait->max_width = max_width.value();
  // The mutex is locked only after this call. GLib may run start_snapshot at once on this thread
  // if it can acquire the context, and finish would then deadlock.
  g_main_context_invoke_full(g_main_context_default(), G_PRIORITY_DEFAULT, start_snapshot,
                             new std::shared_ptr<SnapshotWait>(wait),
                             [](gpointer data) { delete static_cast<std::shared_ptr<SnapshotWait>*>(data); });
  std::unique_lock lock(wait->mutex);
  // Waiting releases the mutex so finish can take it. Testing done covers both a false wake-up and
  // a picture that came before the wait began.
  if (!wait->settled.wait_for(lock, kSnapshotWait, [&] { return wait->done; })) {
    return core::Reply::reject(
        core::CommandError{core::CommandErrorKind::failed, "the web view gave no picture within 10 s"});
  }
  if (!wait->png) return core::Reply::reject(core::CommandError{core::CommandErrorKind::failed, wait->failure});
  return core::Reply::raw(std::move(*wait->png));
}

}  // namespace

ShellResult WebviewPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  app.plugin_operations().add(
      "webview", "print", {core::Runs::main, [&app](const core::PluginCall& call) {
                             Window* window = app.window("main");
                             if (!window || !window->web_view()) {
                               return core::Reply::reject("the window main is gone");
                             }
                             auto width = core::take<double>(call.request, "width");
                             if (!width) return core::Reply::reject(width.error().message);
                             auto height = core::take<double>(call.request, "height");
                             if (!height) return core::Reply::reject(height.error().message);
                             // print_page does not check its numbers, so this must come first: 612
                             // x 792 passes, 14401 x 792 is refused.
                             if (!is_print_paper(width.value(), height.value())) {
                               return core::Reply::reject(
                                   core::CommandError{core::CommandErrorKind::invalid, "not a paper size in points"});
                             }
                             print_page(window->web_view(), width.value(), height.value());
                             return core::Reply::json(nullptr);
                           }});
  // Must not run on the main loop: the wait would block the very loop that has to deliver the
  // picture.
  app.plugin_operations().add("webview", "snapshot",
                              {core::Runs::task, [&app](const core::PluginCall& call) { return snapshot(app, call); }});
  return Done{};
}

}  // namespace marrowlace::shell
