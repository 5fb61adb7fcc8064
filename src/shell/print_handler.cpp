#include "shell/print_handler.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <string>

#include "base/diagnostics.h"
#include "core/page_event.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

// The paper print_page keeps for the view's next print.
constexpr char kNextPaper[] = "marrowlace-next-print-paper";
constexpr double kLargestPaperSide = 14400;

// The operation outlives the signal that brought it while its job is sent;
// this reference is dropped when the job finishes, or at once when the
// dialog was cancelled and no job runs.
void on_finished(WebKitPrintOperation* operation, gpointer) {
  g_signal_handlers_disconnect_by_func(operation, reinterpret_cast<gpointer>(on_finished), nullptr);
  g_object_unref(operation);
}

void on_failed(WebKitPrintOperation*, GError* error, WebKitWebView* view) {
  const std::string message = error && error->message ? error->message : "the print job failed";
  diagnostic("printing failed: " + message);
  const char* page = webkit_web_view_get_uri(view);
  const std::string own = std::string(kPageOrigin) + "/";
  if (!page || !g_str_has_prefix(page, own.c_str())) return;
  const std::string script = core::page_event_script(kPrintFailedEvent, {{"message", message}});
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  if (auto* paper = static_cast<GtkPageSetup*>(g_object_get_data(G_OBJECT(view), kNextPaper))) {
    webkit_print_operation_set_page_setup(operation, paper);
    trace("print: on the paper the page asked for, " +
          std::to_string(gtk_page_setup_get_paper_width(paper, GTK_UNIT_POINTS)) + " x " +
          std::to_string(gtk_page_setup_get_paper_height(paper, GTK_UNIT_POINTS)) + " points");
    g_object_set_data(G_OBJECT(view), kNextPaper, nullptr);
  }
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  // Tied to the view: a job that fails after its window is gone is only logged by WebKit.
  g_signal_connect_object(operation, "failed", G_CALLBACK(on_failed), view, static_cast<GConnectFlags>(0));
  g_object_ref(operation);
  g_signal_connect(operation, "finished", G_CALLBACK(on_finished), nullptr);
  trace("print: the system print dialog is open");
  const WebKitPrintOperationResponse response = webkit_print_operation_run_dialog(operation, parent);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    trace("print: cancelled in the print dialog");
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
  webkit_web_view_evaluate_javascript(view, "window.print()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace marrowlace::shell
