#pragma once
// The background-removal model the program looks for in its `subject`
// folder. The product's is the built-in manifest's pin (product_model.cpp);
// a tests-only program links its own definition instead, naming a stand-in
// model made for it, so the product never loads anything but its pin.

#include "models/manifests.h"

namespace marrowlace::subject {

const models::subject::ModelEntry& installed_subject_model();

}  // namespace marrowlace::subject
