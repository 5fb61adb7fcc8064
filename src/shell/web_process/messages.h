#pragma once

// The messages between the window's side and the program's extension of the
// web engine's page process (web_process/extension.cpp).

namespace marrowlace::shell {

// Asks for a full collection of the page's script heap; the reply carries
// the same name once it is done.
inline constexpr const char* kCollectGarbageMessage = "marrowlace-collect-garbage";

}  // namespace marrowlace::shell
