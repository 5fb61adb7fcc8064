#pragma once
// What the running program does when it is launched again.

#include "shell/app.h"

namespace marrowlace {

// Hands the later launch's arguments to the deep-link handler, delivers the
// files among them and brings the window "main" forward.
void handle_second_instance(shell::App& app, const shell::SecondLaunch& launch);

}  // namespace marrowlace
