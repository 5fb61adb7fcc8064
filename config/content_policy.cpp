/*
 * Builds the content security policies for production and development pages and renders a policy
 * as header-style text.
 */
#include "config/content_policy.h"

namespace marrowlace::config {

namespace {

std::string join(std::string_view a, std::string_view b) {
  std::string out(a);
  out += ' ';
  out += b;
  return out;
}

}  // namespace

ContentPolicy production_policy(std::string_view service_origin) {
  return {
      {"base-uri", "'self'"},
      {"connect-src", join("'self' ipc:", kCommandChannelHttpOrigin)},
      {"default-src", "'self'"},
      {"font-src", "'self' data:"},
      {"form-action", "'none'"},
      {"img-src", join("'self' data: blob:", service_origin)},
      {"object-src", "'none'"},
      {"script-src", "'self'"},
      {"style-src", "'self' 'unsafe-inline'"},
      {"worker-src", "'self' blob:"},
  };
}

ContentPolicy development_policy(std::string_view service_origin) {
  // Starting from the production policy means that a directive added there reaches development
  // too, unless it is changed below.
  ContentPolicy policy = production_policy(service_origin);
  policy.erase("form-action");
  // Rewrites the whole source list, so a source added to connect-src in production has to be added
  // here as well.
  policy["connect-src"] = join(join("'self' ipc:", kCommandChannelHttpOrigin), kDevServerSocketOrigin);
  policy["script-src"] = "'self' 'unsafe-inline'";
  return policy;
}

std::string render_policy(const ContentPolicy& policy) {
  std::string out;
  for (const auto& [name, sources] : policy) {
    // Puts the separator only between directives, so there is none at the end and an empty policy
    // gives an empty text.
    if (!out.empty()) out += "; ";
    out += name;
    out += ' ';
    out += sources;
  }
  return out;
}

}  // namespace marrowlace::config
