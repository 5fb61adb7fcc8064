// The product's AI models: the built-in manifest's pins. A tests-only
// program brings its own definition, so the linker never takes this one
// there.
#include "ai/installed_models.h"

namespace marrowlace::ai {

const models::ai::Manifest& installed_ai_models() { return models::AI_MANIFEST(); }

}  // namespace marrowlace::ai
