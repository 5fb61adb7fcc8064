#pragma once

// Once the user has used a window and then left it alone for kIdleDelay,
// asks the program's extension of the web engine's page process to collect
// the page's script heap in full (web_process/extension.cpp), and again only
// after the next use. Without the extension (a build that lacks it) the
// request finds no one and nothing happens.

#include <webkit2/webkit2.h>

#include <chrono>
#include <string>

namespace marrowlace::shell {

// Long enough that the user has stopped, not only paused between strokes.
inline constexpr std::chrono::seconds kIdleDelay{8};

// The folder of the program's page-process extension: "web-process" beside
// the program file.
std::string web_process_extensions_folder();

class IdleCollection {
 public:
  // Watches the input `view` is given; lives no longer than the view.
  explicit IdleCollection(WebKitWebView* view);
  ~IdleCollection();
  IdleCollection(const IdleCollection&) = delete;
  IdleCollection& operator=(const IdleCollection&) = delete;

 private:
  static void on_event(GtkWidget* widget, GdkEvent* event, IdleCollection* self);
  static gboolean on_quiet(gpointer data);
  WebKitWebView* view_;
  gulong handler_ = 0;
  guint timer_ = 0;
};

}  // namespace marrowlace::shell
