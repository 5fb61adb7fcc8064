// Fixture: includes the levels allow (own module, lower levels, the named exception).
#include <string>

#include "base/result.h"
#include "config/app_context.h"
#include "open_files/pending_open_files.h"
