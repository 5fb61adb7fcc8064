#pragma once
// One top-level window with its web view, made from WindowSettings.
//
// Closing: a close request (the window manager's close button) is held only
// while a live handler of the page takes it. The page's event function is
// given "close-requested" and answers true when a handler took the event;
// the page then settles its work and destroys the window itself
// (window/destroy). A page that answers anything else, has no event
// function, shows no program page or whose web process is gone cannot hold
// the window: it closes at once, so a page that failed to start never traps
// the user.

#include <memory>
#include <string>
#include <string_view>

#include "config/app_context.h"
#include "shell/idle_collection.h"
#include "shell/page_restarts.h"
#include "shell/shell_error.h"

using GtkWidget = struct _GtkWidget;          // NOLINT(bugprone-reserved-identifier): the toolkit's own tag
using GtkWindow = struct _GtkWindow;          // NOLINT(bugprone-reserved-identifier): the toolkit's own tag
using WebKitWebView = struct _WebKitWebView;  // NOLINT(bugprone-reserved-identifier): the toolkit's own tag

namespace marrowlace::shell {

class App;

// The scheme and host of program pages: the app origin.
inline constexpr char kPageScheme[] = "app";
inline constexpr char kPageOrigin[] = "app://localhost";

// Whether a web view may go to `address` (top level or in a frame): a page
// of the program's origin, the blank and inline documents of frames, or the
// window's own start address. Every other navigation is refused; links the
// user follows out of the program open in the desktop's browser through the
// opener instead.
bool may_navigate_to(std::string_view address, std::string_view start_address);

// Whether the view shows a page of the program's origin, the only pages
// that are given native events. A null view shows none.
bool shows_program_page(WebKitWebView* view);

class Window {
 public:
  static Result<std::unique_ptr<Window>, ShellError> create(App& app, const config::WindowSettings& settings);
  ~Window();

  const std::string& label() const { return label_; }
  GtkWindow* gtk_window() const;
  WebKitWebView* web_view() const { return web_view_; }

  // Leave the minimised state, show and take the focus; each step is tried.
  void bring_forward();

 private:
  Window(std::string label, GtkWidget* window, WebKitWebView* web_view);
  static int on_delete(GtkWidget* widget, void* event, Window* self);
  static int on_decide_policy(WebKitWebView* view, void* decision, int type, Window* self);
  static void on_web_process_ended(WebKitWebView* view, int reason, Window* self);
  std::string label_;
  std::string start_address_;
  GtkWidget* window_;
  WebKitWebView* web_view_;
  PageRestarts restarts_;
  std::unique_ptr<IdleCollection> idle_collection_;
};

}  // namespace marrowlace::shell
