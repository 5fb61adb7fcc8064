#pragma once
// The native host writes no log file: its own diagnostics are single lines on
// standard error that begin with "[marrowlace] ".

#include <string_view>

namespace marrowlace {

inline constexpr std::string_view kDiagnosticPrefix = "[marrowlace] ";

// Writes one diagnostic line; line breaks inside the text become spaces so a
// message always stays on one line.
void diagnostic(std::string_view message);

}  // namespace marrowlace

namespace marrowlace {

// Diagnostics for measuring and testing the running program (start-up
// timing, second launches): written only when MARROWLACE_TRACE is set.
bool tracing();
void trace(std::string_view message);

}  // namespace marrowlace
