#pragma once
// Serves program pages to the web view from the configuration's asset table.

using WebKitWebContext = struct _WebKitWebContext;  // NOLINT(bugprone-reserved-identifier): the toolkit's own tag

namespace marrowlace::config {
struct AppContext;
}

namespace marrowlace::shell {

// Registers the page scheme on `web_context` (secure, CORS-enabled) and
// answers its requests; `context` must outlive the web context.
void register_program_scheme(WebKitWebContext* web_context, const config::AppContext& context);

}  // namespace marrowlace::shell
