/*
 * Hands addresses and files from the interface over to the desktop. Two plugin commands open a URL
 * or reveal items in the file manager, and a policy handler on each window's web view catches link
 * clicks meant for outside. Addresses and fallback folders end in launch_default; a command's URL
 * is first checked against the command's scope, a clicked link against a fixed list of schemes.
 */
#include "shell/plugins/opener.h"

#include <webkit2/webkit2.h>

#include <filesystem>

#include "base/ascii.h"
#include "base/diagnostics.h"
#include "config/path_scope.h"
#include "core/command_args.h"
#include "shell/app.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

bool launch_default(const std::string& uri) {
  // GLib needs the error to start as null and fills it on failure; its message must be read before
  // it is cleared.
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return true;
  diagnostic("cannot open " + uri + " with the system: " + error->message);
  g_clear_error(&error);
  return false;
}

bool has_scheme(std::string_view uri, std::string_view scheme) {
  // The length test comes first so that the index stays in range. Requiring the colon right after
  // the scheme keeps "https:" from matching "http", since the character at index 4 is "s".
  return uri.size() > scheme.size() && uri[scheme.size()] == ':' && ascii_iequals(uri.substr(0, scheme.size()), scheme);
}

// Returning FALSE leaves the decision to WebKit's default handling; TRUE means it was settled
// here.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // The cast below is valid just for these two decision types; a response decision is another
  // class.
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
  // A link without an address opens nothing outside.
  if (!uri || !opens_externally(click)) return FALSE;
  launch_default(uri);
  // Without this the web view would load the address as well. The page stays put even if the
  // launch failed, which launch_default has logged.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

core::Reply open_url(const core::PluginCall& call) {
  auto url = core::take<std::string>(call.request, "url");
  if (!url) return core::Reply::reject(url.error().message);
  // The scope check must come before the launch, as nothing after it looks at the address again.
  if (auto allowed = config::check_open_url(call.command_scope, url.value()); !allowed) {
    return core::Reply::reject(allowed.error().message);
  }
  if (!launch_default(url.value())) return core::Reply::reject("the system could not open " + url.value());
  return core::Reply::json(nullptr);
}

std::string file_uri(const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string text = uri ? uri : "";
  g_free(uri);
  return text;
}

// Where the desktop's file manager does not take the request, the item's
// folder opens instead.
void open_folders(std::vector<std::string>* folders) {
  // Takes over the list and frees it, so a caller must not use it afterwards.
  for (const auto& folder : *folders) launch_default(folder);
  delete folders;
}

// Called from the main loop once the file manager has answered or failed. It owns the folder list,
// and both ways out free it.
void reveal_done(GObject* bus, GAsyncResult* result, gpointer data) {
  auto* folders = static_cast<std::vector<std::string>*>(data);
  GError* error = nullptr;
  if (GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error)) {
    g_variant_unref(answer);
    delete folders;
    return;
  }
  g_clear_error(&error);
  open_folders(folders);
}

core::Reply reveal_items(const core::PluginCall& call) {
  auto paths = core::take<std::vector<std::string>>(call.request, "paths");
  if (!paths) return core::Reply::reject(paths.error().message);
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  // On the heap because the D-Bus call finishes after this function has returned.
  auto* folders = new std::vector<std::string>;
  for (const auto& text : paths.value()) {
    const std::filesystem::path path(text);
    std::error_code error;
    // One bad path rejects the whole request before anything is opened. The error code overload
    // keeps a failing lookup from throwing.
    if (text.find('\0') != std::string::npos || !path.is_absolute() || !std::filesystem::exists(path, error)) {
      g_variant_builder_clear(&uris);
      delete folders;
      return core::Reply::reject("cannot reveal " + text + ": no such item");
    }
    g_variant_builder_add(&uris, "s", file_uri(path).c_str());
    folders->push_back(file_uri(path.parent_path()));
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    g_variant_builder_clear(&uris);
    open_folders(folders);
    return core::Reply::json(nullptr);
  }
  // Building the message consumes the builder, so it is not cleared on this path, and the folder
  // list now belongs to reveal_done.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, reveal_done, folders);
  g_object_unref(bus);
  // Success here means the request was sent, not that the file manager has shown anything.
  return core::Reply::json(nullptr);
}

}  // namespace

ShellResult OpenerPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  app.plugin_operations().add("opener", "open_url", {core::Runs::main, open_url});
  app.plugin_operations().add("opener", "reveal_item_in_dir", {core::Runs::main, reveal_items});
  return Done{};
}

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
