#pragma once
// The AI models the program looks for in its `ai` folder. The product's are
// the built-in manifest's pins (product_models.cpp); a tests-only program
// links its own definition instead, naming stand-ins made for it, so the
// product never loads anything but its pins.

#include "models/manifests.h"

namespace marrowlace::ai {

const models::ai::Manifest& installed_ai_models();

}  // namespace marrowlace::ai
