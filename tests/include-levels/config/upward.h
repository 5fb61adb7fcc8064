// Fixture: the configuration reaching up into the command protocol.
#include "core/dispatcher.h"
