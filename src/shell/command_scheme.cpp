#include "shell/command_scheme.h"

#include <webkit2/webkit2.h>

#include <cstring>

#include "core/channel.h"
#include "shell/app.h"
#include "shell/window.h"

namespace marrowlace::shell {

namespace {

struct Finish {
  WebKitURISchemeRequest* request;  // one reference, given up once finished
  core::Reply reply;
};

gboolean finish_now(gpointer data) {
  auto* finish = static_cast<Finish*>(data);
  const core::Reply& reply = finish->reply;
  std::string text;
  const void* bytes;
  std::size_t size;
  if (reply.kind == core::Reply::Kind::bytes) {
    bytes = reply.bytes.data();
    size = reply.bytes.size();
  } else {
    text = reply.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes = text.data();
    size = text.size();
  }
  GBytes* body = g_bytes_new(bytes, size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  const bool rejected = reply.kind == core::Reply::Kind::rejection;
  webkit_uri_scheme_response_set_status(response, rejected ? 400 : 200, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // In the headers themselves: a content type set apart from them is lost
  // once headers are given.
  soup_message_headers_set_content_type(
      headers, reply.kind == core::Reply::Kind::bytes ? "application/octet-stream" : "application/json", nullptr);
  // Only the program's own pages may read answers.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", kPageOrigin);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(finish->request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(body);
  g_object_unref(finish->request);
  delete finish;
  return G_SOURCE_REMOVE;
}

// WebKit takes answers on the main thread only: a "main" command's answer
// is given at once, a task's is moved there at the default priority, beside
// input and WebKit's own messages. As an idle source it would wait behind
// every resize and redraw, as when a closing dialog hands the window back.
std::shared_ptr<core::ReplyOnce> reply_to(WebKitURISchemeRequest* request) {
  g_object_ref(request);  // given up once answered
  return std::make_shared<core::ReplyOnce>([request](core::Reply reply) {
    auto* finish = new Finish{request, std::move(reply)};
    if (g_main_context_is_owner(g_main_context_default())) {
      finish_now(finish);
    } else {
      g_idle_add_full(G_PRIORITY_DEFAULT, finish_now, finish, nullptr);
    }
  });
}

void copy_header(const char* name, const char* value, gpointer data) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(g_ascii_tolower(c));
  (*static_cast<core::Headers*>(data))[key] = value;
}

// The body stream belongs to WebKit, which works on the main thread only:
// it is taken there and given up there, whichever thread read it.
using BodyStream = std::shared_ptr<GInputStream>;

gboolean unref_now(gpointer stream) {
  g_object_unref(stream);
  return G_SOURCE_REMOVE;
}

BodyStream body_stream(WebKitURISchemeRequest* request) {
  return {webkit_uri_scheme_request_get_http_body(request), [](GInputStream* stream) {
            if (stream) g_main_context_invoke(nullptr, unref_now, stream);
          }};
}

// Reads the stream to its end; runs on whichever thread the channel calls it.
std::optional<core::Bytes> read_body(GInputStream* stream) {
  core::Bytes body;
  if (!stream) return body;
  char chunk[64 * 1024];
  for (;;) {
    GError* error = nullptr;
    const gssize n = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, &error);
    if (n < 0) {
      g_clear_error(&error);
      return std::nullopt;
    }
    if (n == 0) break;
    body.insert(body.end(), chunk, chunk + n);
  }
  return body;
}

void handle(WebKitURISchemeRequest* request, gpointer data) {
  App& app = *static_cast<App*>(data);
  auto reply = reply_to(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!method || std::strcmp(method, "POST") != 0 || !uri || !g_str_has_prefix(uri, kCommandAddress)) {
    reply->send(core::Reply::reject("the command channel takes POST requests to " + std::string(kCommandAddress)));
    return;
  }

  core::IncomingRequest incoming;
  incoming.name = uri + std::strlen(kCommandAddress);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  if (const Window* window = view ? app.window_for(view) : nullptr) {
    incoming.sender.window = window->label();
    incoming.sender.webview = window->label();  // each window has one web view, of its label
  }
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(headers, copy_header, &incoming.headers);
  }
  const auto origin = incoming.headers.find("origin");
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  incoming.sender.local =
      origin != incoming.headers.end() && page && core::from_program_page(origin->second, page, kPageOrigin);
  // Only taken here; read once the channel has judged the request.
  incoming.read_body = [stream = body_stream(request)] { return read_body(stream.get()); };
  incoming.reply = std::move(reply);
  app.channel().handle(std::move(incoming));
}

}  // namespace

void register_command_scheme(WebKitWebContext* web_context, App& app) {
  webkit_web_context_register_uri_scheme(web_context, kCommandScheme, handle, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kCommandScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kCommandScheme);
}

}  // namespace marrowlace::shell
