#pragma once
// Runs a program as a child process with a fixed argument list (never a
// shell): the input goes to its standard input, its standard output is
// collected up to a limit. It inherits no open files but the three
// standard ones.

#include <spawn.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace marrowlace::speech {

struct ProgramOutput {
  int exit_status = -1;  // -1 when a signal ended it
  std::string output;
  std::string errors;  // its last words on standard error
};

enum class ProgramError { start, run };

// Starts `argv[0]` (an absolute path) with the process's environment;
// 0 or the error number.
int spawn_program(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t& child);

// `argv[0]` is the program's absolute path. A program that writes more
// than `max_output` bytes or runs longer than `time_limit` is killed and
// reported as a failure.
Result<ProgramOutput, ProgramError> run_child_program(const std::vector<std::string>& argv, std::string_view input,
                                                      std::size_t max_output, std::chrono::milliseconds time_limit);

}  // namespace marrowlace::speech
