// Needs a display (./test runs these under Xvfb). No printer either: the
// runs print through GTK's "Print to File" backend.
#include "shell/print_handler.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "shell/app.h"
#include "shell/web_home_testing.h"
#include "shell/window.h"

namespace marrowlace::shell {
namespace {

// Notes in `window.seen` the events it is given (a failure's message only as
// whether there is one) and the page's own end of each print.
constexpr char kPrintingPage[] = R"(<body><p>A page to print</p><script>
  window.seen = [];
  window.__marrowlaceEvent = (name, payload) => {
    window.seen.push(name + ": " + (name === "print-ended" ? payload.outcome : Boolean(payload && payload.message)));
    return true;
  };
  addEventListener("afterprint", () => window.seen.push("print returned"));
</script></body>)";

enum class Answer { cancel, print_to_file };

struct PrintRun {
  App* app = nullptr;
  Answer answer = Answer::cancel;
  std::string output_uri;
  // Printed on paper of this many points (print_page) when set, else by the page's own window.print().
  std::optional<std::pair<double, double>> paper;
  // Asks for another print while the first dialog is open, and answers both dialogs.
  bool ask_again_while_open = false;
  int dialogs = 0;
  GtkPrintUnixDialog* dialog = nullptr;
  bool modal_to_window = false;
  std::string seen;
  bool timed_out = false;
};

void quit(PrintRun* run) { g_application_quit(G_APPLICATION(run->app->gtk())); }

// Marks a dialog the run has answered, which may stay listed a moment longer.
constexpr char kAnswered[] = "vq-answered";

GtkPrintUnixDialog* open_print_dialog() {
  GtkPrintUnixDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)) &&
        !g_object_get_data(G_OBJECT(w->data), kAnswered)) {
      found = GTK_PRINT_UNIX_DIALOG(w->data);
    }
  }
  g_list_free(windows);
  return found;
}

gboolean read_after_print(gpointer data);

gboolean end_run(gpointer data) {
  quit(static_cast<PrintRun*>(data));
  return G_SOURCE_REMOVE;
}

// Ends the run once the page was told that the print ended and, for a print
// that ran, the page's own "afterprint" came too (after a cancel, a moment
// is left for an "afterprint" that should not come); else reads again.
void read_seen(GObject* view, GAsyncResult* result, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
    gchar* text = jsc_value_to_string(value);
    run->seen = text;
    g_free(text);
    g_object_unref(value);
  }
  const bool ended = run->seen.find("print-ended") != std::string::npos;
  if (ended && run->answer == Answer::cancel) {
    g_timeout_add(300, end_run, run);
  } else if (ended && run->seen.find("print returned") != std::string::npos) {
    quit(run);
  } else {
    g_timeout_add(100, read_after_print, run);
  }
}

// The events in the order of their names: the page's "afterprint" and the
// end of the job come in no fixed order.
gboolean read_after_print(gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  webkit_web_view_evaluate_javascript(run->app->window("main")->web_view(),
                                      "JSON.stringify(window.seen.slice().sort())", -1, nullptr, nullptr, nullptr,
                                      read_seen, run);
  return G_SOURCE_REMOVE;
}

gboolean find_dialog(gpointer data);

// Answers the dialog once the file printer is chosen (the backends report
// their printers after the dialog opens).
gboolean answer_when_ready(gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (run->answer == Answer::print_to_file) {
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(run->dialog);
    if (!printer || !gtk_printer_is_virtual(printer)) return G_SOURCE_CONTINUE;
  }
  g_object_set_data(G_OBJECT(run->dialog), kAnswered, GINT_TO_POINTER(1));
  gtk_dialog_response(GTK_DIALOG(run->dialog), run->answer == Answer::cancel ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
  g_timeout_add(100, run->ask_again_while_open && run->dialogs == 1 ? find_dialog : read_after_print, run);
  return G_SOURCE_REMOVE;
}

gboolean find_dialog(gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  run->dialog = open_print_dialog();
  if (!run->dialog) return G_SOURCE_CONTINUE;
  if (++run->dialogs == 1 && run->ask_again_while_open) {
    print_page(run->app->window("main")->web_view(), 300, 420);
  }
  GtkWindow* window = run->app->window("main")->gtk_window();
  run->modal_to_window =
      gtk_window_get_transient_for(GTK_WINDOW(run->dialog)) == window && gtk_window_get_modal(GTK_WINDOW(run->dialog));
  if (run->answer == Answer::print_to_file) {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, run->output_uri.c_str());
    gtk_print_unix_dialog_set_settings(run->dialog, settings);
    g_object_unref(settings);
  }
  g_timeout_add(100, answer_when_ready, run);
  return G_SOURCE_REMOVE;
}

void loaded(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri && g_str_has_suffix(uri, "/index.html")) {
    webkit_web_view_load_html(view, kPrintingPage, "app://localhost/print.html");
  } else if (uri && g_str_has_suffix(uri, "/print.html")) {
    auto* run = static_cast<PrintRun*>(data);
    if (run->paper) {
      print_page(view, run->paper->first, run->paper->second);
    } else {
      webkit_web_view_evaluate_javascript(view, "window.print()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    g_timeout_add(100, find_dialog, data);
  }
}

// Never hangs the suite: ends the run after 30 s and notes that it had to.
gboolean give_up(gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  run->timed_out = true;
  if (GtkPrintUnixDialog* dialog = open_print_dialog()) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  quit(run);
  return G_SOURCE_REMOVE;
}

PrintRun print_once(Answer answer, const std::string& output_uri,
                    std::optional<std::pair<double, double>> paper = std::nullopt, bool ask_again_while_open = false) {
  const auto home = std::filesystem::temp_directory_path() / ("vq-print-home-" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  PrintRun run;
  run.answer = answer;
  run.output_uri = output_uri;
  run.paper = paper;
  run.ask_again_while_open = ask_again_while_open;
  auto context = config::build_app_context(config::AssetTable{});
  EXPECT_TRUE(context.ok());
  if (!context.ok()) return run;
  guint deadline = 0;
  AppBuilder builder;
  builder.setup([&run, &deadline](App& app) {
    run.app = &app;
    g_signal_connect(app.window("main")->web_view(), "load-changed", G_CALLBACK(loaded), &run);
    deadline = g_timeout_add_seconds(30, give_up, &run);
  });
  auto app = builder.build(std::move(context).value(), {"marrowlace"});
  EXPECT_TRUE(app.ok()) << app.error().message;
  if (app.ok()) app.value()->run([](App&, RunEvent) {});
  if (!run.timed_out && deadline != 0) g_source_remove(deadline);
  testing::remove_web_home(home);
  return run;
}

std::string file_start(const std::filesystem::path& path, std::size_t length) {
  std::ifstream in(path, std::ios::binary);
  std::string start(length, '\0');
  in.read(start.data(), static_cast<std::streamsize>(length));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return start;
}

class PrintDialogRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("vq-print-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  static std::string uri_of(const std::filesystem::path& path) { return "file://" + path.string(); }
  std::filesystem::path folder_;
};

// WebKit sends the page no "afterprint" for a print cancelled in the dialog:
// the host's word is the page's only sign that the print is over.
TEST_F(PrintDialogRuns, TheDialogIsModalToTheWindowAndACancelPrintsNothingAndIsToldToThePage) {
  const auto out = folder_ / "cancelled.pdf";
  const PrintRun run = print_once(Answer::cancel, uri_of(out));
  EXPECT_FALSE(run.timed_out);
  EXPECT_TRUE(run.modal_to_window);
  EXPECT_EQ(run.seen, R"(["print-ended: cancelled"])");
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PrintDialogRuns, PrintingToAFileWritesAPdfOnThePaperAskedForAndTellsThePageItIsDone) {
  const auto out = folder_ / "printed.pdf";
  // An odd size no printer offers, so only the size asked for can give it.
  const PrintRun run = print_once(Answer::print_to_file, uri_of(out), std::pair{300.0, 420.0});
  EXPECT_FALSE(run.timed_out);
  EXPECT_TRUE(run.modal_to_window);
  EXPECT_EQ(run.seen, R"(["print returned","print-ended: done"])");
  const std::string pdf = file_start(out, 1 << 20);
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("/MediaBox [0 0 300 420]"), std::string::npos);
}

// The page's print root belongs to the newest print: the end of an older
// one must not take it down.
TEST_F(PrintDialogRuns, OnlyTheEndOfTheNewestPrintIsToldToThePage) {
  const PrintRun run = print_once(Answer::cancel, uri_of(folder_ / "cancelled.pdf"), std::nullopt, true);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.dialogs, 2);
  EXPECT_EQ(run.seen, R"(["print-ended: cancelled"])");
}

TEST(PrintPaper, OnlySidesAPrintCanHaveAreTaken) {
  const std::tuple<double, double, bool> cases[] = {
      {612, 792, true},    {14400, 1, true},  {0, 792, false},        {612, -1, false},
      {14401, 792, false}, {612, NAN, false}, {INFINITY, 792, false},
  };
  for (const auto& [width, height, taken] : cases) {
    EXPECT_EQ(is_print_paper(width, height), taken) << width << " x " << height;
  }
}

TEST_F(PrintDialogRuns, AJobThatCannotBeWrittenIsToldToThePage) {
  const PrintRun run = print_once(Answer::print_to_file, uri_of(folder_ / "no such folder" / "printed.pdf"));
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.seen, R"(["print returned","print-ended: failed","print-failed: true"])");
}

}  // namespace
}  // namespace marrowlace::shell
