// The product's face detectors: the built-in manifest's pins. A tests-only
// program brings its own definition, so the linker never takes this one
// there.
#include "face/installed_models.h"

namespace marrowlace::face {

const models::face::Models& installed_face_models() { return models::FACE_MANIFEST().models; }

}  // namespace marrowlace::face
