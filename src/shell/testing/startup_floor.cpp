// The web view's own start-up, for bench/startup to set beside the
// program's: a GTK window of the main window's size with a WebKitGTK web
// view, its own web context and data folders, showing a page of one heading
// whose script, in the frame after the first, sets the page's title; "first
// frame" is printed when the title arrives, and the program ends. Nothing of
// the program's own is loaded: no configuration, plugins, single-instance
// check, page scheme or interface.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

constexpr const char* kPage =
    "<!doctype html><meta charset=utf-8><title>start</title><h1>What are you making?</h1>"
    "<script>requestAnimationFrame(() => setTimeout(() => { document.title = 'drawn'; }));</script>";

void on_title(WebKitWebView* view, GParamSpec*, gpointer) {
  if (g_strcmp0(webkit_web_view_get_title(view), "drawn") != 0) return;
  std::puts("first frame");
  std::fflush(stdout);
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "marrowlace-startup-floor", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), "marrowlace-startup-floor", nullptr);
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(view, "notify::title", G_CALLBACK(on_title), nullptr);
  webkit_web_view_load_html(view, kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  gtk_widget_destroy(window);
  g_object_unref(context);
  return 0;
}
