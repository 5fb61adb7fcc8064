// The product's background-removal model: the built-in manifest's pin. A
// tests-only program brings its own definition, so the linker never takes
// this one there.
#include "subject/installed_model.h"

namespace marrowlace::subject {

const models::subject::ModelEntry& installed_subject_model() { return models::SUBJECT_MANIFEST().model; }

}  // namespace marrowlace::subject
