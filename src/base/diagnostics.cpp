/*
 * Builds each message into one complete line and hands it to standard error in a single write;
 * tracing sends its text down the same path once the environment has switched it on.
 */
#include "base/diagnostics.h"

#include <cstdio>
#include <string>

namespace marrowlace {

void diagnostic(std::string_view message) {
  std::string line(kDiagnosticPrefix);
  line.reserve(line.size() + message.size() + 1);
  for (char c : message) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace marrowlace

#include <cstdlib>

namespace marrowlace {

bool tracing() {
  // The variable is read once, at the first call. Unset, empty and exactly "0" mean off; "00" or
  // "no" means on.
  static const bool on = [] {
    const char* value = std::getenv("MARROWLACE_TRACE");
    return value && *value && std::string_view(value) != "0";
  }();
  return on;
}

void trace(std::string_view message) {
  if (tracing()) diagnostic(message);
}

}  // namespace marrowlace
