/*
 * Takes a request to its table row and runs the row's body, at once or on the pool, turning
 * whatever the body throws into a rejection.
 */
#include "core/dispatcher.h"

#include <exception>

#include "base/diagnostics.h"
#include "core/command_table.h"

namespace marrowlace::core {

namespace {

void answer_guarded(const std::string& name, const std::function<Reply()>& body, ReplyOnce& reply) {
  try {
    // A sink that throws has already marked the reply as sent, so the rejection from the handlers
    // below is dropped.
    reply.send(body());
  } catch (const std::exception& e) {
    diagnostic("command " + name + " failed: " + e.what());
    reply.send(Reply::reject(CommandError{CommandErrorKind::failed, name + " failed: " + e.what()}));
  } catch (...) {
    diagnostic("command " + name + " failed");
    reply.send(Reply::reject(CommandError{CommandErrorKind::failed, name + " failed"}));
  }
}

}  // namespace

void run_body(Runs runs, const std::shared_ptr<const CommandEnv>& env, std::string name, std::function<Reply()> body,
              std::shared_ptr<ReplyOnce> reply) {
  if (runs == Runs::main) {
    answer_guarded(name, body, *reply);
    return;
  }
  env->tasks->post([name = std::move(name), body = std::move(body), reply = std::move(reply)] {
    answer_guarded(name, body, *reply);
  });
}

bool invoke_handler(const std::shared_ptr<const CommandEnv>& env, CommandRequest& request,
                    const std::shared_ptr<ReplyOnce>& reply) {
  const CommandSpec* spec = find_command(request.name);
  // Tested before the request is moved from, so a false answer leaves it whole.
  if (!spec) return false;
  // The task owns the request (and the environment) until it has answered.
  auto owned = std::make_shared<const CommandRequest>(std::move(request));
  run_body(
      spec->runs, env, std::string(spec->name),
      [env, owned, spec] {
        // `spec` points into the constant table and needs no owner.
        return spec->body(CommandCall{*env, *owned, *spec});
      },
      reply);
  return true;
}

}  // namespace marrowlace::core
