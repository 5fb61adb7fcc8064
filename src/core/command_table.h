#pragma once
// The program's own commands: name, where each runs, and its body.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/command.h"

namespace marrowlace::core {

struct CommandSpec;

// What a body is given: the shared environment, the request (whose
// arguments it takes itself, in parameter order) and its own table row.
struct CommandCall {
  const CommandEnv& env;
  const CommandRequest& request;
  const CommandSpec& spec;
};

using CommandBody = Reply (*)(const CommandCall&);

struct CommandSpec {
  std::string_view name;
  Runs runs;
  CommandBody body;
};

// Every command, sorted by name.
std::span<const CommandSpec> command_table();

// Exact, case-sensitive lookup; names outside 8 to 23 bytes match nothing.
const CommandSpec* find_command(std::string_view name);

// The application state of type T; every state exists before a command can
// run, so a missing one is a programming fault (and reported as a failure).
template <typename T>
T& state_of(const CommandCall& call) {
  auto state = call.env.states.get<T>();
  if (!state) throw std::logic_error("application state missing for " + std::string(call.spec.name));
  return *state;
}

}  // namespace marrowlace::core
