/*
 * Decides which permission requests of a web view are granted without asking. The signal handler
 * sorts a request into a kind, takes the address of the page the view shows, and grants the
 * request only if both kind and origin pass. In all other cases it returns FALSE, which leaves the
 * request to WebKit's default. The rule itself works on plain strings and keeps no state, so it
 * can be tested without a web view.
 */
#include "shell/permission_handler.h"

#include <webkit2/webkit2.h>

#include <array>
#include <string>

#include "base/ascii.h"
#include "base/diagnostics.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

// The development server's page, on the loopback host name or address.
constexpr std::array<std::string_view, 2> kDevelopmentOrigins = {"http://localhost:1420", "http://127.0.0.1:1420"};

PermissionKind kind_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    // A request that wants the camera too is a camera request.
    if (webkit_user_media_permission_is_for_audio_device(media) &&
        !webkit_user_media_permission_is_for_video_device(media)) {
      return PermissionKind::microphone;
    }
    return PermissionKind::other;
  }
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return PermissionKind::clipboard_read;
  return PermissionKind::other;
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer development) {
  if (!request) return FALSE;
  const PermissionKind kind = kind_of(request);
  if (kind == PermissionKind::other) return FALSE;
  const char* page = webkit_web_view_get_uri(view);
  if (!page || !allows_without_prompt(kind, page, GPOINTER_TO_INT(development) != 0)) return FALSE;
  // Allowing answers the request, and TRUE then stops the signal, so the default handling does not
  // answer it again.
  webkit_permission_request_allow(request);
  return TRUE;
}

}  // namespace

bool is_app_origin(std::string_view address, bool development) {
  const std::string lowered = ascii_lowered(address);
  const auto scheme_end = lowered.find("://");
  if (scheme_end == std::string::npos) return false;
  const auto authority_end = lowered.find_first_of("/?#", scheme_end + 3);
  const std::string_view origin = std::string_view(lowered).substr(0, authority_end);
  if (origin.find('@') != std::string_view::npos) return false;
  if (origin == kPageOrigin) return true;
  if (!kDevelopmentBuild || !development) return false;
  for (const auto dev : kDevelopmentOrigins) {
    if (origin == dev) return true;
  }
  return false;
}

bool allows_without_prompt(PermissionKind kind, std::string_view page, bool development) {
  return kind != PermissionKind::other && is_app_origin(page, development);
}

void install_permission_handler(WebKitWebView* view, bool development) {
  if (!WEBKIT_IS_WEB_VIEW(view)) {
    diagnostic("webview permission handler not installed: no web view");
    return;
  }
  // The flag travels inside the pointer itself, so there is nothing to free when the view goes.
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), GINT_TO_POINTER(development));
}

}  // namespace marrowlace::shell
