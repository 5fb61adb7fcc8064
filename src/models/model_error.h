#pragma once
// Failures of model requests, model loading and model runs. The kinds are
// those the model commands answer with; the command layer turns a
// ModelError into its rejection record {"kind", "message"} unchanged.

#include <string>
#include <string_view>

#include "base/result.h"

namespace marrowlace::models {

enum class ErrorKind { unavailable, failed, invalid, cancelled };

inline std::string_view kind_text(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::unavailable:
      return "unavailable";
    case ErrorKind::failed:
      return "failed";
    case ErrorKind::invalid:
      return "invalid";
    case ErrorKind::cancelled:
      return "cancelled";
  }
  return "failed";
}

using ModelError = Error<ErrorKind>;

template <typename T>
using ModelResult = Result<T, ErrorKind>;

inline ModelError unavailable(std::string message) { return {ErrorKind::unavailable, std::move(message)}; }
inline ModelError failed(std::string message) { return {ErrorKind::failed, std::move(message)}; }
inline ModelError cancelled() { return {ErrorKind::cancelled, "cancelled"}; }

}  // namespace marrowlace::models
