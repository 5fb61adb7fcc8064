// The program's extension of the web engine's page process. The window's
// side asks it, once the user has left the window alone for a while, to
// collect the page's script heap in full: the engine's own full collections
// wait until its heap has about doubled, so the garbage of a long drawing
// session (undo steps let go, renders, events) can otherwise stay resident
// for minutes after the user stops.
//
// It reads and changes nothing of the page. It answers each request with a
// reply of the same name, so the window's side can tell it was done.
//
// It also loads the font configuration on a thread of its own as soon as the
// process loads it: the engine would otherwise read it on the main thread
// just before the first page, after loading its graphics driver; this way
// the two overlap. On that thread it also finds whether the configuration
// has a font for "system-ui", and tells each page that it has none
// (`kSystemUiFontGlobal`): the page then names sans-serif alone, which the
// engine falls back to anyway, instead of having the engine try and fail
// system-ui again for every font the page describes (a few milliseconds of
// the configuration's rules each, more than a frame in all at start-up).
// A page that comes before the answer is told nothing and keeps the full
// list: the page never waits for the thread.

#include <JavaScriptCore/JavaScript.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <webkit2/webkit-web-extension.h>

#include <atomic>

#include "shell/web_process/messages.h"
#include "shell/web_process/system_ui_font.h"

namespace {

using FullCollection = void (*)(JSContextRef);

// The engine's synchronous full collection, where its library offers one;
// otherwise its public call, which only brings the next full collection
// forward.
FullCollection full_collection() {
  static const FullCollection found = [] {
    void* symbol = dlsym(RTLD_DEFAULT, "JSSynchronousGarbageCollectForDebugging");
    return symbol ? reinterpret_cast<FullCollection>(symbol) : &JSGarbageCollect;
  }();
  return found;
}

gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), marrowlace::shell::kCollectGarbageMessage) != 0) return FALSE;
  // The main frame's context stands for the whole process's heap: every
  // frame of the page process runs on the one main-thread engine.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  WebKitFrame* frame = webkit_web_page_get_main_frame(page);
  JSGlobalContextRef context = frame ? webkit_frame_get_javascript_global_context(frame) : nullptr;
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (context) full_collection()(context);
  webkit_user_message_send_reply(message, webkit_user_message_new(marrowlace::shell::kCollectGarbageMessage, nullptr));
  return TRUE;
}

enum class SystemUiFont { unknown, installed, missing };
std::atomic<SystemUiFont> system_ui_font{SystemUiFont::unknown};

// The process's one current font configuration, which the engine takes as it
// is; should the engine ask before this ends, both readings give the same
// configuration and the later one is dropped. Then whether "system-ui" has a
// font in it.
gpointer load_font_configuration(gpointer) {
  FcInit();
  system_ui_font =
      marrowlace::shell::system_ui_font_installed(nullptr) ? SystemUiFont::installed : SystemUiFont::missing;
  return nullptr;
}

// Before any of the page's scripts runs.
void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame) || system_ui_font != SystemUiFont::missing) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* none = jsc_value_new_boolean(context, FALSE);
  jsc_context_set_value(context, marrowlace::shell::kSystemUiFontGlobal, none);
  g_object_unref(none);
  g_object_unref(context);
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_thread_unref(g_thread_new("vq-fonts", load_font_configuration, nullptr));
  g_signal_connect(extension, "page-created", G_CALLBACK(on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
