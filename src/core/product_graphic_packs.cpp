// The product offers no graphics packs yet: they arrive through the store.
#include "core/graphic_packs.h"

namespace marrowlace::core {

std::vector<OfferedPack> offered_graphic_packs() { return {}; }

}  // namespace marrowlace::core
