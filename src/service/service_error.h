#pragma once
// The refusals of a service request: four kinds whose texts the interface
// reads, so they never change.

#include <cstdint>
#include <string_view>

#include "base/result.h"

namespace marrowlace::service {

enum class ServiceErrorKind : std::uint8_t { forbidden, invalid, offline, unavailable };

constexpr std::string_view kind_text(ServiceErrorKind kind) {
  switch (kind) {
    case ServiceErrorKind::forbidden:
      return "forbidden";
    case ServiceErrorKind::invalid:
      return "invalid";
    case ServiceErrorKind::offline:
      return "offline";
    case ServiceErrorKind::unavailable:
      return "unavailable";
  }
  return "unavailable";
}

using ServiceError = Error<ServiceErrorKind>;

}  // namespace marrowlace::service
