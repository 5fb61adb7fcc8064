/*
 * Names the ways the shell can fail and pairs each code with a message for its results.
 */
#pragma once

#include "base/result.h"

namespace marrowlace::shell {

enum class ShellError { no_display, plugin_failed, window_failed, duplicate_state };

using ShellResult = Result<Done, ShellError>;

inline Error<ShellError> shell_error(ShellError code, std::string message) { return {code, std::move(message)}; }

}  // namespace marrowlace::shell
