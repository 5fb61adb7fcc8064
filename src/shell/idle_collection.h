#pragma once

// Once the user has used a window and then left it alone for kIdleDelay,
// asks the program's extension of the web engine's page process to collect
// the page's script heap in full (web_process/extension.cpp), and again only
// after the next use. Without the extension (a build that lacks it) the
// request finds no one and nothing happens.

#include <webkit2/webkit2.h>

#include <chrono>

namespace marrowlace::shell {

// Long enough that the user has stopped, not only paused between strokes.
inline constexpr std::chrono::seconds kIdleDelay{8};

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
  void arm(std::chrono::milliseconds after);
  WebKitWebView* view_;
  gulong handler_ = 0;
  // One timer at a time: a use while it runs only moves the last use on, so
  // pointer motion never makes or drops a source per event.
  guint timer_ = 0;
  gint64 last_use_ = 0;  // monotonic microseconds
};

}  // namespace marrowlace::shell
