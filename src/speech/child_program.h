#pragma once
// Runs a program as a child process with a fixed argument list (never a
// shell): the input goes to its standard input, its standard output is
// read as it comes. It inherits no open files but the three standard ones.

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace marrowlace::speech {

enum class ProgramError { start, run };

// Starts `argv[0]` (an absolute path) with the process's environment;
// 0 or the error number.
int spawn_program(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, pid_t& child);

class ChildProgram {
 public:
  // `argv[0]` is the program's absolute path.
  static Result<std::unique_ptr<ChildProgram>, ProgramError> start(const std::vector<std::string>& argv,
                                                                   std::string input);
  // Starts it with its input still to come (`give_input`), so that a slow
  // start is over by the time the input is known.
  static Result<std::unique_ptr<ChildProgram>, ProgramError> start_waiting(const std::vector<std::string>& argv);
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  // Kills a child that is still running, and reaps it.
  ~ChildProgram();

  // The input of a child started waiting; it ends the child's input. Once.
  void give_input(std::string input);
  // Feeds the input and collects what the child wrote, waiting up to `wait`
  // for either; false once its standard output and error have ended.
  Result<bool, ProgramError> pump(std::chrono::milliseconds wait);
  // What it wrote on standard output and nobody took yet.
  std::string& output() { return output_; }
  // Its last words on standard error.
  const std::string& errors() const { return errors_; }
  // Once the output has ended: its exit status, -1 when a signal ended it.
  int exit_status();

 private:
  ChildProgram(pid_t child, int input, int output, int errors, std::optional<std::string> pending);
  static Result<std::unique_ptr<ChildProgram>, ProgramError> start_child(const std::vector<std::string>& argv,
                                                                         std::optional<std::string> input);

  pid_t child_;
  int input_, output_fd_, errors_fd_;
  bool awaiting_input_;  // started waiting and not given its input yet
  std::string pending_;  // input not yet written
  std::string output_, errors_;
};

struct ProgramOutput {
  int exit_status = -1;
  std::string output;
  std::string errors;
};

// The whole run. A program that writes more than `max_output` bytes or runs
// longer than `time_limit` is killed and reported as a failure.
Result<ProgramOutput, ProgramError> run_child_program(const std::vector<std::string>& argv, std::string_view input,
                                                      std::size_t max_output, std::chrono::milliseconds time_limit);

}  // namespace marrowlace::speech
