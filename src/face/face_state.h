#pragma once
// Model state of face detection. Created empty at start-up and shared by all
// commands. Two fields, each under its own lock, taken in this order: the
// pair of sessions (held for a whole job and by the release), then the
// remembered load failure. The models load on the first request and stay
// loaded until `face_release`; a failed load is remembered, and answered
// again without touching the disk, until the release. There is no job slot:
// face jobs are never cancelled, a new one waits for the running one.

#include <mutex>
#include <optional>

#include "models/model_error.h"
#include "models/runtime/session.h"

namespace marrowlace {

// The loaded detectors: the full-range model's session, then the short-range one's.
struct FaceModels {
  models::Session full_range;
  models::Session short_range;
};

struct FaceState {
  std::mutex models_lock;
  std::optional<FaceModels> models;

  std::mutex failure_lock;
  std::optional<models::ModelError> failure;
};

}  // namespace marrowlace
