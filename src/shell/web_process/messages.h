#pragma once

// The messages between the window's side and the program's extension of the
// web engine's page process (web_process/extension.cpp), and what the
// extension tells the page.

namespace marrowlace::shell {

// Asks for a full collection of the page's script heap; the reply carries
// the same name once it is done.
inline constexpr const char* kCollectGarbageMessage = "marrowlace-collect-garbage";

// Set to false on the page's window, before its scripts run, when this
// system has no font for "system-ui" (ui/shell/theme-context/ui-font.ts).
inline constexpr const char* kSystemUiFontGlobal = "marrowlaceSystemUiFont";

}  // namespace marrowlace::shell
