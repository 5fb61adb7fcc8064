#pragma once
// What the model families' run-file tools share: a refused request or a
// failed run printed as its kind and message on standard error, exit status 1.

#include <iostream>

#include "models/model_error.h"

namespace marrowlace::models::testing {

inline int refused(const ModelError& error) {
  std::cerr << kind_text(error.code) << ": " << error.message << "\n";
  return 1;
}

}  // namespace marrowlace::models::testing
