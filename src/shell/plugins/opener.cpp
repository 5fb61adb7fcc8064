#include "shell/plugins/opener.h"

#include <webkit2/webkit2.h>

#include "base/diagnostics.h"
#include "base/ascii.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

bool has_scheme(std::string_view uri, std::string_view scheme) {
  return uri.size() > scheme.size() && uri[scheme.size()] == ':' && ascii_iequals(uri.substr(0, scheme.size()), scheme);
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return FALSE;
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const LinkClick click{type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
                        webkit_navigation_action_get_mouse_button(action),
                        (modifiers & GDK_CONTROL_MASK) != 0,
                        (modifiers & GDK_SHIFT_MASK) != 0,
                        (modifiers & GDK_MOD1_MASK) != 0,
                        (modifiers & (GDK_META_MASK | GDK_SUPER_MASK)) != 0,
                        uri ? uri : ""};
  if (!opens_externally(click)) return FALSE;
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    diagnostic(std::string("cannot open a link with the system: ") + error->message);
    g_clear_error(&error);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

bool opens_externally(const LinkClick& click) {
  if (click.button != 1 || click.alt || click.meta) return false;
  if (!click.new_window && !click.ctrl && !click.shift) return false;
  for (std::string_view scheme : {"http", "https", "mailto", "tel"}) {
    if (has_scheme(click.uri, scheme)) return true;
  }
  return false;
}

void OpenerPlugin::window_created(App&, Window& window) {
  g_signal_connect(window.web_view(), "decide-policy", G_CALLBACK(decide_policy), nullptr);
}

}  // namespace marrowlace::shell
