// The origin rule as a table; the handler itself on a real web view with
// WebKit's mock capture devices (needs a display: tools/with-display.sh).
#include "shell/permission_handler.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace marrowlace::shell {
namespace {

struct OriginCase {
  const char* address;
  bool trusted;      // in every build, with the development flag off
  bool development;  // trusted in a development build with the flag on
};

// GoogleTest finds this by argument type and prints the address when a case fails, where it would
// otherwise print the struct's raw bytes.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class IsAppOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(IsAppOrigin, MatchesSchemeHostAndPortExactly) {
  const auto& c = GetParam();
  EXPECT_EQ(is_app_origin(c.address, false), c.trusted);
  EXPECT_EQ(is_app_origin(c.address, true), c.trusted || (kDevelopmentBuild && c.development));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsAppOrigin,
    ::testing::Values(
        OriginCase{"app://localhost/index.html", true, false}, OriginCase{"app://localhost", true, false},
        OriginCase{"APP://LocalHost/x?y#z", true, false}, OriginCase{"app://localhost?voice", true, false},
        OriginCase{"app://localhost/a@b?c@d", true, false}, OriginCase{"app://localhost:8080/", false, false},
        OriginCase{"app://localhost:/", false, false}, OriginCase{"app://user@localhost/", false, false},
        OriginCase{"app://localhost@evil.example/", false, false},
        OriginCase{"app://localhost.evil.example/", false, false}, OriginCase{"app://notlocalhost/", false, false},
        OriginCase{"https://localhost/", false, false}, OriginCase{"http://localhost/", false, false},
        OriginCase{"file:///index.html", false, false}, OriginCase{"https://", false, false},
        OriginCase{"", false, false}, OriginCase{"localhost", false, false},
        OriginCase{"http://localhost:1420/", false, true}, OriginCase{"HTTP://127.0.0.1:1420/voice", false, true},
        OriginCase{"https://localhost:1420/", false, false}, OriginCase{"http://localhost:14200/", false, false},
        OriginCase{"http://localhost/", false, false}, OriginCase{"http://me@localhost:1420/", false, false}));

TEST(AllowsWithoutPrompt, OnlyMicrophoneAndClipboardOfTheAppOrigin) {
  EXPECT_TRUE(allows_without_prompt(PermissionKind::microphone, "app://localhost/", false));
  EXPECT_TRUE(allows_without_prompt(PermissionKind::clipboard_read, "app://localhost/", false));
  // Kind and origin must both pass: here the origin is right and the kind is not, and in the next
  // two lines it is the other way round.
  EXPECT_FALSE(allows_without_prompt(PermissionKind::other, "app://localhost/", false));
  EXPECT_FALSE(allows_without_prompt(PermissionKind::microphone, "https://example.com/", false));
  EXPECT_FALSE(allows_without_prompt(PermissionKind::clipboard_read, "https://example.com/", false));
}

// A web view whose capture devices are WebKit's mock devices, with the
// handler installed. WebKit captures only for a page on screen, so the
// window is shown (on Xvfb in CI).
class MockCapture : public ::testing::Test {
 protected:
  // gtk_init_check reports a missing display as a result, where gtk_init would end the whole test
  // program.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display"; }

  void SetUp() override {
    context_ = webkit_web_context_new_ephemeral();
    // Pages get navigator.mediaDevices only in a secure context, so without this the "app" page
    // could not even ask for the microphone.
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context_), "app");
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_media_stream(settings, TRUE);
    webkit_settings_set_enable_mock_capture_devices(settings, TRUE);
    // The web context can be given only while the view is being constructed, hence g_object_new
    // with properties.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "settings", settings, nullptr));
    g_object_unref(settings);
    // Takes over the floating reference, so the fixture has its own beside the container's. The
    // view thus outlives the window in TearDown until it is unreferenced there.
    g_object_ref_sink(view_);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show_all(window_);
    // The development flag is off, so the program page is allowed by its own origin alone.
    install_permission_handler(view_, false);
  }

  void TearDown() override {
    gtk_widget_destroy(window_);
    g_object_unref(view_);
    g_object_unref(context_);
  }

  // What getUserMedia with `constraints` gives the page at `base`:
  // "audio" or "video" with the tracks it got, else the refusal's name.
  std::string capture(const char* base, const char* constraints) {
    bool loaded = false;
    const gulong id =
        g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer done) {
                           if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                         }),
                         &loaded);
    webkit_web_view_load_html(view_, "<!doctype html><title>t</title>", base);
    while (!loaded) g_main_context_iteration(nullptr, TRUE);
    // The handler writes to a local variable, so it must not outlive this call; a later load would
    // write through a dead pointer.
    g_signal_handler_disconnect(view_, id);

    // This is a function body whose returned promise WebKit waits for. Refusals are turned into
    // text as well, so both outcomes come back as a string, such as "audio" or "refused
    // NotAllowedError".
    const std::string body = std::string("return navigator.mediaDevices.getUserMedia(") + constraints +
                             ").then(s => s.getTracks().map(t => t.kind).join(' '), e => 'refused ' + e.name);";
    // Empty until the callback has run, so the loop below can tell "no answer yet" from an empty
    // answer. A failed script sets a text too, which keeps the loop from waiting for ever.
    std::optional<std::string> answer;
    webkit_web_view_call_async_javascript_function(
        view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer out) {
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
          auto& text = *static_cast<std::optional<std::string>*>(out);
          if (!value) {
            text = std::string("script failed ") + error->message;
            g_error_free(error);
            return;
          }
          gchar* s = jsc_value_to_string(value);
          text = s;
          g_free(s);
          g_object_unref(value);
        },
        &answer);
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return *answer;
  }

  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
};

TEST_F(MockCapture, TheProgramPageGetsTheMicrophoneWithoutAPrompt) {
  EXPECT_EQ(capture("app://localhost/index.html", "{audio: true}"), "audio");
}

TEST_F(MockCapture, OtherPagesAndTheCameraGetTheDefault) {
  EXPECT_EQ(capture("https://example.com/", "{audio: true}"), "refused NotAllowedError");
  // Asking for both devices makes it a camera request, which the handler leaves alone. WebKit then
  // refuses it as a whole, so the page does not get the microphone either.
  EXPECT_EQ(capture("app://localhost/index.html", "{audio: true, video: true}"), "refused NotAllowedError");
}

}  // namespace
}  // namespace marrowlace::shell
