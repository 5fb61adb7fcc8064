// The product program's service endpoint: the built-in origin, trusted
// through the system's authorities, with the deadlines of the request rules,
// and the build's signing keys.
#include "config/build_settings.h"
#include "service/service_request.h"

namespace marrowlace::service {

ServiceEndpoint program_service_endpoint() {
  return {.origin = config::build::kServiceOrigin, .public_keys = config::build::kServicePublicKeys};
}

}  // namespace marrowlace::service
