/*
 * Hands files named at launch or by a second instance to the page. Both collectors turn arguments
 * into paths and meet in `deliver_open_files`, which first asks for read access to each file and
 * then either queues the paths in `PendingOpenFiles` or sends them as an "open-files" event. A
 * page load reopens that queue, since a new page has not received anything yet.
 */
#include "open_files/open_files.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "base/diagnostics.h"
#include "files/files_context.h"
#include "open_files/launch_args.h"
#include "open_files/pending_open_files.h"
#include "shell/page_events.h"
#include "shell/window.h"

namespace marrowlace {

namespace {

namespace fs = std::filesystem;

// Paths that are not UTF-8 reach the page with replacement characters.
std::string page_text(const fs::path& path) {
  // The JSON library throws when it dumps text that is not UTF-8, so paths must pass through here
  // first. GLib allocates the result, hence the copy and `g_free`.
  gchar* valid = g_utf8_make_valid(path.c_str(), -1);
  std::string text(valid);
  g_free(valid);
  return text;
}

// Lets the interface read the file through the file-system plugin. A path
// the scope refuses is still delivered; the interface then cannot read it.
void allow_in_scope(shell::App& app, const fs::path& path) {
  const auto files_context = app.state<files::FilesContext>();
  // Stays empty only when the scope exists, the file passes the check and the scope accepts it;
  // otherwise it holds the first reason met.
  std::string refusal;
  if (!files_context || !files_context->scope) {
    refusal = "the file-system scope is not available";
  } else if (!may_grant_open_file(path)) {
    refusal = "not a chart, import or picture file";
  } else if (auto allowed = files_context->scope->allow_file(path); !allowed) {
    refusal = allowed.error().message;
  }
  if (!refusal.empty()) diagnostic("could not add " + path.string() + " to fs scope: " + refusal);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer pending) {
  // Acts on the first stage of a load only; the later stages arrive here too.
  if (event == WEBKIT_LOAD_STARTED) static_cast<PendingOpenFiles*>(pending)->reopen();
}

}  // namespace

std::string_view to_string(OpenFilesSource source) {
  return source == OpenFilesSource::launch ? "launch" : "second-instance";
}

void deliver_open_files(shell::App& app, const std::vector<fs::path>& paths, OpenFilesSource source) {
  if (paths.empty()) return;
  std::vector<std::string> texts;
  for (const auto& path : paths) {
    // Access comes before queueing or sending, so the page can read a granted file as soon as it
    // learns the path.
    allow_in_scope(app, path);
    texts.push_back(page_text(path));
  }
  const auto pending = app.state<PendingOpenFiles>();
  // The queue receives the paths without their source, which appears only in the trace. Without
  // this state the event is sent at once.
  if (pending && pending->queue_unless_delivered(texts)) {
    trace("open files queued (" + std::string(to_string(source)) + "): " + nlohmann::json(texts).dump());
    return;
  }
  const nlohmann::json payload = {{"paths", texts}, {"source", to_string(source)}};
  trace("open files sent: " + payload.dump());
  shell::emit_to_pages(app, "open-files", payload);
}

void collect_launch_files(shell::App& app, const std::vector<std::string>& args, OpenFilesSource source) {
  std::error_code error;
  const fs::path cwd = fs::current_path(error);
  // `args` must not include the program's name, which would be listed as a file if it named one.
  // An unreadable working folder loses only relative paths.
  deliver_open_files(app, files_in_args(args, error ? fs::path() : cwd), source);
}

void collect_second_instance_files(shell::App& app, const std::vector<std::string>& args, const fs::path& cwd) {
  // Here the first argument is the program and is skipped; the test for empty keeps `begin() + 1`
  // from passing the end.
  const std::vector<std::string> after_program(args.empty() ? args.end() : args.begin() + 1, args.end());
  deliver_open_files(app, files_in_args(after_program, cwd), OpenFilesSource::second_instance);
  // Runs even when no file was named, so starting the program again still shows its window.
  if (auto* main = app.window("main")) main->bring_forward();
}

void keep_open_files_across_reloads(shell::App& app) {
  auto* main = app.window("main");
  const auto pending = app.state<PendingOpenFiles>();
  // Call this after the main window and the queue state exist; otherwise it returns without
  // connecting anything and reports nothing.
  if (!main || !main->web_view() || !pending) return;
  // The state lives as long as the process, the web view no longer.
  g_signal_connect(main->web_view(), "load-changed", G_CALLBACK(on_load_changed), pending.get());
}

}  // namespace marrowlace
