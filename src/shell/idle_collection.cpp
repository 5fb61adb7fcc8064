/*
 * Waits for a quiet spell after input to a web view, then sends its page process a message asking
 * for a garbage collection. An input event notes its time and starts a timer if none runs; the
 * timer either waits out the remainder or sends the request, and the reply is only traced.
 * Everything hangs on the GLib main loop, and timer_ being 0 means that no timer is pending.
 */
#include "shell/idle_collection.h"

#include <memory>
#include <string>

#include "base/diagnostics.h"
#include "shell/web_process/messages.h"

namespace marrowlace::shell {

namespace {

bool is_use(GdkEventType type) {
  switch (type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_END:
      return true;
    default:
      return false;
  }
}

using Clock = std::chrono::steady_clock;

// Owns the start time passed as `data` and frees it on both paths. It gets no IdleCollection, so a
// late reply does not depend on one still existing.
void on_collected(GObject* view, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<Clock::time_point> started(static_cast<Clock::time_point*>(data));
  GError* error = nullptr;
  WebKitUserMessage* reply = webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!reply) {
    // No extension (or no page any more): the engine collects on its own schedule.
    trace(std::string("idle collection not done: ") + (error ? error->message : "no reply"));
    g_clear_error(&error);
    return;
  }
  g_object_unref(reply);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *started);
  trace("idle collection done in " + std::to_string(took.count()) + " ms");
}

}  // namespace

IdleCollection::IdleCollection(WebKitWebView* view) : view_(view) {
  // The window may be closed, and its view destroyed, before this ends.
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  handler_ = g_signal_connect(view_, "event-after", G_CALLBACK(IdleCollection::on_event), this);
}

IdleCollection::~IdleCollection() {
  // The source holds a bare pointer to this object, so it must go even when the view is already
  // gone.
  if (timer_) g_source_remove(timer_);
  if (!view_) return;
  g_signal_handler_disconnect(view_, handler_);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void IdleCollection::arm(std::chrono::milliseconds after) {
  timer_ = g_timeout_add(static_cast<guint>(after.count()), IdleCollection::on_quiet, this);
}

void IdleCollection::on_event(GtkWidget*, GdkEvent* event, IdleCollection* self) {
  if (!is_use(event->type)) return;
  self->last_use_ = g_get_monotonic_time();
  if (!self->timer_) self->arm(kIdleDelay);
}

gboolean IdleCollection::on_quiet(gpointer data) {
  auto* self = static_cast<IdleCollection*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; arm() may then store
  // a new one.
  self->timer_ = 0;
  if (!self->view_) return G_SOURCE_REMOVE;
  // Used again since the timer was set: wait out the rest from that use.
  const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::microseconds(g_get_monotonic_time() - self->last_use_));
  // With a last use 5 s into the 8 s timer, quiet is 3 s and the next timer runs for 5 s.
  if (quiet < kIdleDelay) {
    self->arm(kIdleDelay - quiet);
    return G_SOURCE_REMOVE;
  }
  webkit_web_view_send_message_to_page(self->view_, webkit_user_message_new(kCollectGarbageMessage, nullptr), nullptr,
                                       on_collected, new Clock::time_point(Clock::now()));
  return G_SOURCE_REMOVE;
}

}  // namespace marrowlace::shell
