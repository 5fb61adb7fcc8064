#pragma once
// The text-recognition models the program looks for in its `ai` folder and
// the recogniser's character list. The product's are the built-in manifest's
// pins and list (product_models.cpp); a test brings its own definition,
// naming stand-in models made for it.

#include <span>
#include <string>

#include "models/manifests.h"

namespace marrowlace::ocr {

struct OcrModelSet {
  models::OcrModels models;
  // Line k is recogniser class k + 1; class 0 is the blank.
  std::span<const std::string> characters;
};

const OcrModelSet& installed_ocr_models();

}  // namespace marrowlace::ocr
