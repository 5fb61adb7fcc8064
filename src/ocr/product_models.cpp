// The product's text-recognition models: the built-in manifest's pins and
// character list. A test brings its own definition, so the linker never
// takes this one there.
#include "ocr/installed_models.h"

namespace marrowlace::ocr {

const OcrModelSet& installed_ocr_models() {
  static const OcrModelSet set{models::OCR_MANIFEST().models, models::OCR_CHARACTERS()};
  return set;
}

}  // namespace marrowlace::ocr
