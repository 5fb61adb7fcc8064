#pragma once
// The face detectors the program looks for in its `face` folder. The
// product's are the built-in manifest's pins (product_models.cpp); a
// tests-only program links its own definition instead, naming stand-ins made
// for it, so the product never loads anything but its pins.

#include "models/manifests.h"

namespace marrowlace::face {

const models::face::Models& installed_face_models();

}  // namespace marrowlace::face
