// Fixture: the command protocol reaching up into the shell.
#include "base/result.h"
#include "core/dispatcher.h"
#include "shell/window.h"
