#pragma once
// The one handler of the program's own commands.

#include <memory>
#include <string>

#include "core/command.h"

namespace marrowlace::core {

// Runs a body and answers with what it gives. "main" runs it now, on the
// calling thread; "task" posts it to the environment's pool and returns at
// once. This is the one place where anything a body throws becomes a
// rejection: {"kind": "failed", ...}; nothing escapes to the page.
void run_body(Runs runs, const std::shared_ptr<const CommandEnv>& env, std::string name, std::function<Reply()> body,
              std::shared_ptr<ReplyOnce> reply);

// Takes a request whose name is a program command and answers it exactly
// once: by its body's result or failure, or by the first argument that
// cannot be taken (for a "task" command only once the task runs). Answers
// false, leaving the request untouched and unanswered, when the name is no
// program command.
bool invoke_handler(const std::shared_ptr<const CommandEnv>& env, CommandRequest& request,
                    const std::shared_ptr<ReplyOnce>& reply);

}  // namespace marrowlace::core
