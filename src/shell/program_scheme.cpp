/*
 * Answers web view requests for the page scheme out of the configuration's assets. Registration
 * binds `serve` to the scheme and hands it the app context as a raw pointer. Each request then
 * either ends with a not-found error, or becomes a stream response with a content type and, when
 * the page has one, a Content-Security-Policy header.
 */
#include "shell/program_scheme.h"

#include <webkit2/webkit2.h>

#include "base/diagnostics.h"
#include "config/app_context.h"
#include "config/page_server.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& context = *static_cast<const config::AppContext*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::vector<std::string> fallbacks;
  // Built on the first request and kept for all later ones.
  static const config::NonceSource nonces = config::system_nonce_source();
  auto page = config::serve_program_page(*context.assets, context.configuration.production_policy, path ? path : "",
                                         nonces, &fallbacks);
  for (const auto& key : fallbacks) g_debug("no asset %s, falling back", key.c_str());
  if (!page) {
    diagnostic("asset missing: " + page.error().message);
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s", page.error().message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body moves to the heap because WebKit may read the stream after this function returns; the
  // GBytes free function deletes the vector once the last reference is gone.
  auto* body = new std::vector<std::uint8_t>(std::move(page.value().body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, page.value().content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (page.value().policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", page.value().policy->c_str());
  }
  // The response takes ownership of the headers here, so they are not released below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_program_scheme(WebKitWebContext* web_context, const config::AppContext& context) {
  // The callback data is not const in GLib's signature, but `serve` reads it back as const. No
  // destroy function is given, since the context stays the caller's.
  webkit_web_context_register_uri_scheme(web_context, kPageScheme, serve, const_cast<config::AppContext*>(&context),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
}

}  // namespace marrowlace::shell
