// The product program's overrides of the updater: none. Its endpoint, key
// and trusted authorities are the built-in ones and the system's.
#include "updater/updater_plugin.h"

namespace marrowlace::updater {

UpdaterOverrides program_updater_overrides() { return {}; }

}  // namespace marrowlace::updater
