#pragma once
// What the running program does when it is launched again.

#include "shell/app.h"

namespace marrowlace {

// Hands the later launch's arguments to the deep-link handler and brings
// the window "main" forward. (Collecting the files among the arguments for
// the interface comes with open-files delivery.)
void handle_second_instance(shell::App& app, const shell::SecondLaunch& launch);

}  // namespace marrowlace
