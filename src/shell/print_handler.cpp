#include "shell/print_handler.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "core/page_event.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

// The paper print_page keeps for the view's next print.
constexpr char kNextPaper[] = "marrowlace-next-print-paper";
// On the view: how many prints were asked of it. On an operation: which of
// them it is, and whether it has failed or its end was told.
constexpr char kPrintsAsked[] = "marrowlace-prints-asked";
constexpr char kPrintNumber[] = "marrowlace-print-number";
constexpr char kPrintFailedMark[] = "marrowlace-print-failed";
constexpr char kPrintToldMark[] = "marrowlace-print-told";
constexpr double kLargestPaperSide = 14400;

guint prints_asked(WebKitWebView* view) { return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(view), kPrintsAsked)); }

guint ask_for_print(WebKitWebView* view) {
  const guint number = prints_asked(view) + 1;
  g_object_set_data(G_OBJECT(view), kPrintsAsked, GUINT_TO_POINTER(number));
  return number;
}

void tell_page(WebKitWebView* view, std::string_view event, const nlohmann::json& payload) {
  if (!shows_program_page(view)) return;
  const std::string script = core::page_event_script(event, payload);
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Tells the page, once per operation, that its print has ended, unless
// another print was asked of the view since: the page's print root then
// belongs to that print.
void tell_ended(WebKitWebView* view, WebKitPrintOperation* operation, const char* outcome) {
  if (g_object_get_data(G_OBJECT(operation), kPrintToldMark)) return;
  g_object_set_data(G_OBJECT(operation), kPrintToldMark, GINT_TO_POINTER(1));
  if (GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(operation), kPrintNumber)) != prints_asked(view)) {
    trace(std::string("print: ") + outcome + ", after a newer print was asked for");
    return;
  }
  trace(std::string("print: ended, ") + outcome);
  tell_page(view, kPrintEndedEvent, {{"outcome", outcome}});
}

// The operation outlives the signal that brought it while its job is sent;
// this reference is dropped when the job finishes, or at once when the
// dialog was cancelled and no job runs.
void on_finished(WebKitPrintOperation* operation, gpointer) {
  g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(on_finished), nullptr);
  g_object_unref(operation);
}

void on_job_ended(WebKitPrintOperation* operation, WebKitWebView* view) {
  tell_ended(view, operation, g_object_get_data(G_OBJECT(operation), kPrintFailedMark) ? "failed" : "done");
}

void on_failed(WebKitPrintOperation* operation, GError* error, WebKitWebView* view) {
  const std::string message = error && error->message ? error->message : "the print job failed";
  diagnostic("printing failed: " + message);
  g_object_set_data(G_OBJECT(operation), kPrintFailedMark, GINT_TO_POINTER(1));
  tell_page(view, kPrintFailedEvent, {{"message", message}});
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  // A print that print_page asked for was counted there; one the page started itself is counted here.
  guint number = prints_asked(view);
  if (auto* paper = static_cast<GtkPageSetup*>(g_object_get_data(G_OBJECT(view), kNextPaper))) {
    webkit_print_operation_set_page_setup(operation, paper);
    trace("print: on the paper the page asked for, " +
          std::to_string(gtk_page_setup_get_paper_width(paper, GTK_UNIT_POINTS)) + " x " +
          std::to_string(gtk_page_setup_get_paper_height(paper, GTK_UNIT_POINTS)) + " points");
    g_object_set_data(G_OBJECT(view), kNextPaper, nullptr);
  } else {
    number = ask_for_print(view);
  }
  g_object_set_data(G_OBJECT(operation), kPrintNumber, GUINT_TO_POINTER(number));
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  // Tied to the view: a job that ends after its window is gone is only logged by WebKit.
  g_signal_connect_object(operation, "failed", G_CALLBACK(on_failed), view, static_cast<GConnectFlags>(0));
  g_signal_connect_object(operation, "finished", G_CALLBACK(on_job_ended), view, static_cast<GConnectFlags>(0));
  g_object_ref(operation);
  g_signal_connect(operation, "finished", G_CALLBACK(on_finished), nullptr);
  trace("print: the system print dialog is open");
  const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(operation, parent);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    trace("print: cancelled in the print dialog");
    // No "afterprint" reaches the page for a cancelled print: this is its only word that the print is over.
    tell_ended(view, operation, "cancelled");
    if (g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(on_finished), nullptr) > 0) {
      g_object_unref(operation);
    }
  } else {
    trace("print: the pages are sent");
  }
  return TRUE;
}

}  // namespace

void install_print_handler(WebKitWebView* view) {
  if (!WEBKIT_IS_WEB_VIEW(view)) {
    diagnostic("print handler not installed: no web view");
    return;
  }
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

bool is_print_paper(double width, double height) {
  const auto side = [](double v) { return std::isfinite(v) && v > 0 && v <= kLargestPaperSide; };
  return side(width) && side(height);
}

void print_page(WebKitWebView* view, double width, double height) {
  GtkPaperSize* size = gtk_paper_size_new_custom("marrowlace-page", "Pattern page", width, height, GTK_UNIT_POINTS);
  GtkPageSetup* paper = gtk_page_setup_new();
  gtk_page_setup_set_orientation(paper, GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_paper_size(paper, size);
  gtk_page_setup_set_top_margin(paper, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_bottom_margin(paper, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_left_margin(paper, 0, GTK_UNIT_POINTS);
  gtk_page_setup_set_right_margin(paper, 0, GTK_UNIT_POINTS);
  gtk_paper_size_free(size);
  g_object_set_data_full(G_OBJECT(view), kNextPaper, paper, g_object_unref);
  ask_for_print(view);
  webkit_web_view_evaluate_javascript(view, "window.print()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace marrowlace::shell
