#pragma once
// The command channel's transport: the page POSTs each command to
// "ipc://localhost/<name>" (plugin operations "<plugin>/<operation>"), with
// a JSON body typed application/json or raw bytes with its parameters as
// text headers. The answer is 200 with application/json or
// application/octet-stream, or 400 with the rejection as JSON. Sender and
// origin are judged before the body is read (core::Channel).

using WebKitWebContext = struct _WebKitWebContext;  // NOLINT(bugprone-reserved-identifier): the toolkit's own tag

namespace marrowlace::shell {

class App;

inline constexpr char kCommandScheme[] = "ipc";
inline constexpr char kCommandAddress[] = "ipc://localhost/";

// Registers the command scheme on `web_context` (secure, CORS-enabled for
// the app origin); `app` must outlive the web context.
void register_command_scheme(WebKitWebContext* web_context, App& app);

}  // namespace marrowlace::shell
