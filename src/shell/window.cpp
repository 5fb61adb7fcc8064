/*
 * Builds the program's top-level window around a web view and decides what the view may load, when
 * the window may close and what follows when the web process ends. Creation applies the settings,
 * connects the signal handlers with the Window as their data and then requests the start page. The
 * start address is kept, because both the navigation check and the reload after an ended process
 * use it. A close request goes to the page as a script, and the answer comes back later through a
 * callback that may destroy the window. The toolkit can destroy the window first, so the pointer
 * to it is a weak one that may turn null.
 */
#include "shell/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "base/diagnostics.h"
#include "core/page_event.h"
#include "shell/app.h"
#include "shell/capture_devices.h"
#include "shell/print_handler.h"

namespace marrowlace::shell {

namespace {

// The pixels are four bytes each, red, green, blue and alpha, in rows without padding, hence a
// stride of four times the side. The pixbuf keeps its own reference to the bytes, so ours is
// dropped here; the caller owns the pixbuf.
GdkPixbuf* icon_pixbuf(const config::WindowIcon& icon) {
  GBytes* bytes = g_bytes_new(icon.data(), icon.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, config::kWindowIconSide,
                                                config::kWindowIconSide, config::kWindowIconSide * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

// With tracing on, says when the first page has loaded; its module script
// commits the interface's first render before the load completes.
void trace_load(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) trace(std::string("page loaded: ") + webkit_web_view_get_uri(view));
}

std::string page_address(const std::string& url) {
  if (url.find("://") != std::string::npos) return url;
  return std::string(kPageOrigin) + "/" + (url.empty() || url[0] != '/' ? url : url.substr(1));
}

// The page's answer to "close-requested": true only when a live handler
// took it. Anything else lets the window close.
void close_answered(GObject* view, GAsyncResult* result, gpointer data) {
  // This is the reference on_delete took, which keeps the widget's memory valid while the answer
  // is on its way; it is given back at the end on both paths.
  auto* widget = static_cast<GtkWidget*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  // The value is null when the script failed, and a page may answer undefined or some object.
  // Requiring a real boolean keeps such answers from counting as true by JavaScript's loose rules.
  const bool held = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  if (error) {
    trace(std::string("close request not delivered: ") + error->message);
    g_clear_error(&error);
  }
  // The window may have been destroyed by another route since the request, hence the check for
  // destruction. gtk_widget_destroy does not raise "delete-event", so closing here does not ask
  // the page a second time.
  if (held) {
    trace("close request held by the page");
  } else if (!gtk_widget_in_destruction(widget)) {
    trace("close request: no live handler, closing");
    gtk_widget_destroy(widget);
  }
  g_object_unref(widget);
}

}  // namespace

bool shows_program_page(WebKitWebView* view) {
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  const std::string prefix = std::string(kPageOrigin) + "/";
  return page && g_str_has_prefix(page, prefix.c_str());
}

bool may_navigate_to(std::string_view address, std::string_view start_address) {
  const std::string own = std::string(kPageOrigin) + "/";
  return address.starts_with(own) || address == "about:blank" || address == "about:srcdoc" ||
         address.starts_with("blob:" + own) || (!start_address.empty() && address == start_address);
}

// Returning FALSE leaves the decision to the engine's default handling; TRUE says it has been
// dealt with here, by ignoring it. Decisions about responses are not judged, only navigations and
// requests for new windows.
int Window::on_decide_policy(WebKitWebView*, void* decision, int type, Window* self) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (address && may_navigate_to(address, self->start_address_)) return FALSE;
  trace(std::string("navigation refused: ") + (address ? address : "(none)"));
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return TRUE;
}

// Returning FALSE lets GTK destroy the window at once; TRUE stops that and leaves the outcome to
// close_answered. The script runs asynchronously, so the extra reference to the widget must travel
// with it.
int Window::on_delete(GtkWidget* widget, void*, Window* self) {
  if (!shows_program_page(self->web_view_)) return FALSE;
  // Held until the page answers; the answer decides.
  const std::string script = core::page_event_script("close-requested", nullptr);
  webkit_web_view_evaluate_javascript(self->web_view_, script.c_str(), -1, nullptr, nullptr, nullptr, close_answered,
                                      g_object_ref(widget));
  return TRUE;
}

void Window::on_web_process_ended(WebKitWebView* view, int reason, Window* self) {
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory"
                    : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "was ended"
                                                                       : "crashed";
  // record_end notes this end and says whether another load is still allowed, so call it once per
  // end. What is loaded is the start address, not the page the view had reached.
  if (self->restarts_.record_end(PageRestarts::Clock::now())) {
    diagnostic("the web process of window " + self->label_ + " " + why + "; loading its page again");
    webkit_web_view_load_uri(view, self->start_address_.c_str());
    return;
  }
  diagnostic("the web process of window " + self->label_ + " " + why + " again; not loading its page again");
  if (!self->window_) return;
  // The dialog is shown without a nested main loop: this handler returns at once, and the response
  // signal destroys the dialog later.
  GtkWidget* message =
      gtk_message_dialog_new(GTK_WINDOW(self->window_), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s",
                             "Marrowlace's window stopped working several times in a row.");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(message), "%s",
                                           "Close Marrowlace and start it again. The recovery copies of your charts "
                                           "are kept and offered at the next start.");
  g_signal_connect(message, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(message);
}

Window::Window(std::string label, GtkWidget* window, WebKitWebView* web_view)
    : label_(std::move(label)), window_(window), web_view_(web_view) {}

Window::~Window() {
  // The collection was made on the view, so it goes before the window is destroyed below and takes
  // the view with it.
  idle_collection_.reset();
  // The window may already be gone (closed by the user); GTK then has
  // destroyed it and our pointer was cleared by the weak reference.
  if (window_) {
    // The registration holds the address of window_, a member of this object, so it is taken back
    // before that memory goes.
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    gtk_widget_destroy(window_);
  }
}

GtkWindow* Window::gtk_window() const { return window_ ? GTK_WINDOW(window_) : nullptr; }

Result<std::unique_ptr<Window>, ShellError> Window::create(App& app, const config::WindowSettings& s) {
  GtkWidget* window = gtk_application_window_new(app.gtk());
  if (!window) return shell_error(ShellError::window_failed, "cannot create the window " + s.label);
  GtkWindow* w = GTK_WINDOW(window);
  gtk_window_set_title(w, s.title.c_str());
  gtk_window_set_default_size(w, static_cast<int>(s.width), static_cast<int>(s.height));
  gtk_window_set_resizable(w, s.resizable);
  gtk_window_set_decorated(w, s.decorations);
  gtk_window_set_deletable(w, s.closable);
  gtk_window_set_skip_taskbar_hint(w, s.skip_taskbar);
  gtk_window_set_keep_above(w, s.always_on_top);
  gtk_window_set_keep_below(w, s.always_on_bottom);
  gtk_window_set_accept_focus(w, s.focusable);
  gtk_window_set_focus_on_map(w, s.focus);
  if (s.center) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  // A position needs both coordinates; one alone is ignored.
  if (s.x && s.y) gtk_window_move(w, static_cast<int>(*s.x), static_cast<int>(*s.y));
  // The size hint covers both directions at once, so a limit that is not set becomes G_MAXINT. A
  // maximum width of 800 alone gives 800 by G_MAXINT.
  if (s.max_width || s.max_height) {
    GdkGeometry geometry{};
    geometry.max_width = s.max_width ? static_cast<int>(*s.max_width) : G_MAXINT;
    geometry.max_height = s.max_height ? static_cast<int>(*s.max_height) : G_MAXINT;
    gtk_window_set_geometry_hints(w, nullptr, &geometry, GDK_HINT_MAX_SIZE);
  }
  GdkPixbuf* icon = icon_pixbuf(app.context().window_icon);
  gtk_window_set_icon(w, icon);
  g_object_unref(icon);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, !s.javascript_disabled);
  webkit_settings_set_enable_developer_extras(settings, s.devtools.value_or(false));
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_mock_capture_devices(settings, mock_capture_devices());
  // With tracing on, the page's console goes to standard output (test
  // pages report what they saw this way).
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, tracing());
  // The web context can be given to a view only while it is being constructed, hence g_object_new
  // with properties. The view keeps its own reference to the settings.
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context(), "settings", settings, nullptr));
  g_object_unref(settings);
  trace("start-up: web view made");
  if (s.background_color) {
    const auto& c = *s.background_color;
    // Colour bytes from 0 to 255 become the 0 to 1 range GDK expects: 255 gives 1.0 and 51 gives
    // 0.2.
    const GdkRGBA rgba{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
  }
  // The minimum applies to the inner size.
  gtk_widget_set_size_request(GTK_WIDGET(view), static_cast<int>(s.min_width.value_or(-1)),
                              static_cast<int>(s.min_height.value_or(-1)));
  // The container takes over the view's floating reference, so the view lives as long as the
  // window keeps it; web_view_ owns nothing.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  std::unique_ptr<Window> created(new Window(s.label, window, view));
  // GTK will write null to this address when the window goes. It stays valid because the Window
  // lives on the heap and only its unique_ptr is moved.
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&created->window_));
  g_signal_connect(window, "delete-event", G_CALLBACK(Window::on_delete), created.get());
  if (tracing()) g_signal_connect(view, "load-changed", G_CALLBACK(trace_load), nullptr);
  // Set before the load is requested: on_decide_policy compares against it, and a start page
  // outside the program's origin would otherwise be refused.
  created->start_address_ = page_address(s.url);
  g_signal_connect(view, "decide-policy", G_CALLBACK(Window::on_decide_policy), created.get());
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(Window::on_web_process_ended), created.get());
  created->idle_collection_ = std::make_unique<IdleCollection>(view);
  install_print_handler(view);
  webkit_web_view_load_uri(view, created->start_address_.c_str());
  trace("page requested: " + created->start_address_);
  if (s.maximized) gtk_window_maximize(w);
  if (s.fullscreen) gtk_window_fullscreen(w);
  // The page has been requested by now either way, so a window made invisible still loads it.
  if (s.visible) {
    gtk_widget_show_all(window);
    if (s.focus) gtk_window_present(w);
  }
  return created;
}

void Window::bring_forward() {
  if (!window_) return;
  GtkWindow* w = GTK_WINDOW(window_);
  gtk_window_deiconify(w);
  gtk_widget_show(window_);
  gtk_window_present(w);
}

}  // namespace marrowlace::shell
