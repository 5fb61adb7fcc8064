#pragma once
// Whether the font configuration has a font for the generic family
// "system-ui", judged the way the web engine's font manager judges a family
// it is asked for by name.

#include <fontconfig/fontconfig.h>

namespace marrowlace::shell {

// The manager expands the name by the configuration's rules, keeps the
// families up to the last one bound strongly (the name itself, or those a
// rule puts in its place) and takes the best font only when it belongs to
// one of them. When none does, the page's lookup of "system-ui" fails and
// the engine goes on to the next family in the list, for every font the
// page describes. `config` is the current configuration when null.
bool system_ui_font_installed(FcConfig* config);

}  // namespace marrowlace::shell
