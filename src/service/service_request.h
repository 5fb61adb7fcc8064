#pragma once
// The one channel from the interface to the maker's web service: a request
// record checked against fixed rules, sent over HTTPS (libcurl with OpenSSL)
// to the service's origin, and the answer of any status handed back whole.
// Nothing leaves the machine before every rule has passed; each request has
// a client of its own and no connection outlives it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "service/service_error.h"

namespace marrowlace::service {

struct ApiRequest {
  std::string method;
  std::string path;  // the address's path (and query) below the origin
  std::optional<std::string> body;
  std::optional<std::string> bearer;
  std::optional<std::string> if_none_match;
};

struct ServiceResponse {
  std::uint16_t status = 0;
  std::string body;
  std::optional<std::string> etag;
  std::optional<std::uint64_t> retry_after;
};

using ServiceResult = Result<ServiceResponse, ServiceErrorKind>;

// Where requests go. The program's is the built-in origin with the system's
// trusted authorities; only tests-only programs hand in another origin, a
// test authority or a shorter deadline.
struct ServiceEndpoint {
  std::string origin;  // scheme and host, no trailing "/"
  std::optional<std::string> ca_file;
  std::optional<std::chrono::milliseconds> deadline;
  // The service's signing keys: a JSON object from key id to base64url key.
  std::string public_keys = "{}";
};

// The product's endpoint, or the tests-only program's (each program links
// one definition).
ServiceEndpoint program_service_endpoint();

// Checks, sends and reads one request; blocks until the answer, a failure or
// the deadline.
ServiceResult send_service_request(const ServiceEndpoint& endpoint, const ApiRequest& request);

}  // namespace marrowlace::service
