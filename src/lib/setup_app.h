#pragma once
// The start-up tasks, run once on the main thread when the event loop is
// ready and the window "main" exists.

#include "shell/app.h"

namespace marrowlace {

// Restores the remembered file grants and the chosen charts folder, starts
// the one-pass sweep of empty chart files in the charts folder, installs
// the permission handler on the window "main", queues the launch
// arguments' files for the interface and keeps that queue across page
// reloads. A sweep thread that cannot start ends the program (101).
void setup_app(shell::App& app);

}  // namespace marrowlace
