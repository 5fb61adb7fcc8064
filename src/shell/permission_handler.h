#pragma once
// Answers the web view's permission requests: the interface's own page may
// use the microphone (voice commands) and read the clipboard (paste) without
// a prompt; every other request, and every request of another origin, gets
// the web view's default handling.

#include <string_view>

// Spelled as the C header spells it.
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(modernize-use-using,bugprone-reserved-identifier)

namespace marrowlace::shell {

// Development builds also trust the development server's page. Release
// builds compile that trust out, whatever flag they are handed.
#ifdef MARROWLACE_DEVELOPMENT_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

enum class PermissionKind { microphone, clipboard_read, other };

// True when the address's origin (scheme, host and port, compared without
// ASCII case) is exactly the program pages' origin, or, in a development
// build with `development` on, exactly the development server's origin on
// either loopback host. An address with user information is never trusted.
bool is_app_origin(std::string_view address, bool development);

// Whether the handler allows a request of this kind from this page.
bool allows_without_prompt(PermissionKind kind, std::string_view page, bool development);

// Registers the handler on the web view for its whole life.
void install_permission_handler(WebKitWebView* view, bool development);

}  // namespace marrowlace::shell
