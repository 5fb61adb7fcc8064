/*
 * Lists the installed font families and reads one face's bytes, both through the shared
 * SystemFontsState. A face is asked for by a key, and failures reject with bare text.
 */
#include "core/system_font_commands.h"

#include "core/command_args.h"
#include "fonts/system_fonts.h"

namespace marrowlace::core {

Reply system_fonts_list(const CommandCall& call) {
  auto refresh = take<bool>(call.request, "refresh");
  if (!refresh) return Reply::reject(refresh.error().message);
  // Catches whatever the scan throws, of any type, and answers with a fixed text that does not
  // reveal the cause.
  try {
    const auto scan = fonts::stored_scan(state_of<SystemFontsState>(call), refresh.value());
    return Reply::json(fonts::families_json(scan->families));
  } catch (...) {
    return Reply::reject(std::string("the font scan stopped"));
  }
}

Reply system_font_bytes(const CommandCall& call) {
  auto key = take<std::string>(call.request, "key");
  if (!key) return Reply::reject(key.error().message);
  try {
    auto bytes = fonts::system_font_bytes(state_of<SystemFontsState>(call), key.value());
    if (!bytes) return Reply::reject(bytes.error().message);
    return Reply::raw(std::move(bytes).value());
  } catch (...) {
    return Reply::reject(std::string("reading the font stopped"));
  }
}

}  // namespace marrowlace::core
