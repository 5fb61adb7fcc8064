// The tests-only programs' service endpoint: the stand-in maker service's
// origin and its test authority, handed in by the end-to-end harness as
// MARROWLACE_E2E_SERVICE = {"origin", "caFile", "publicKeys"} (the last the
// test key table, a JSON object); without it, the product's built-in origin
// and keys. Only the tests-only programs are linked with this file;
// the product's definition takes no outside word (product_endpoint.cpp).
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "service/service_request.h"

namespace marrowlace::service {

ServiceEndpoint program_service_endpoint() {
  ServiceEndpoint endpoint{.origin = config::build::kServiceOrigin, .public_keys = config::build::kServicePublicKeys};
  const char* given = std::getenv("MARROWLACE_E2E_SERVICE");
  if (given == nullptr) return endpoint;
  const auto json = nlohmann::json::parse(given, nullptr, false);
  if (!json.is_object()) return endpoint;
  if (json.contains("origin") && json["origin"].is_string()) endpoint.origin = json["origin"].get<std::string>();
  if (json.contains("caFile") && json["caFile"].is_string()) endpoint.ca_file = json["caFile"].get<std::string>();
  if (json.contains("publicKeys") && json["publicKeys"].is_object()) endpoint.public_keys = json["publicKeys"].dump();
  return endpoint;
}

}  // namespace marrowlace::service
