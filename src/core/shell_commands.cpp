/*
 * Answers the small commands about the program and its host: the platform name, the notices file,
 * the quit handshake, stopping speech, and process identity. The quit commands share the QuitGate
 * state and speech_stop moves a process-wide counter; both are changed through atomic operations.
 * An identity from process_identity can be passed back to process_running later.
 */
#include "core/shell_commands.h"

#include <filesystem>

#include "base/process_identity.h"
#include "core/command_args.h"
#include "core/process_values.h"
#include "quit_guard/quit_gate.h"

namespace marrowlace::core {

Reply platform_info(const CommandCall&) { return Reply::json({{"os", "linux"}}); }

Reply open_source_notices(const CommandCall& call) {
  const auto folder = call.env.system->resource_folder();
  if (!folder) return Reply::json(false);
  const std::filesystem::path notices = std::filesystem::path(*folder) / kNoticesFile;
  // With an error code the check does not throw: a file that cannot be examined counts as absent
  // and the answer is false.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(notices, ec)) return Reply::json(false);  // follows links
  return Reply::json(call.env.system->open_with_default_program(notices.string()));
}

Reply quit_ack(const CommandCall& call) {
  auto& gate = state_of<QuitGate>(call);
  // An acknowledgement counts only while a quit is pending; a stray one leaves `acked` unchanged.
  if (gate.pending.load()) gate.acked.store(true);
  return Reply::json(nullptr);
}

Reply quit_reply(const CommandCall& call) {
  // `approved` is taken (and so checked) although nothing in the host waits
  // for it: no quit request is ever raised natively.
  auto approved = take<bool>(call.request, "approved");
  if (!approved) return Reply::reject(approved.error().message);
  // Either answer, true or false, ends the pending state; an ill-typed one was rejected above and
  // leaves it as it was.
  state_of<QuitGate>(call).pending.exchange(false);
  return Reply::json(nullptr);
}

Reply speech_stop(const CommandCall&) {
  speech_generation.fetch_add(1);
  return Reply::json(nullptr);
}

Reply process_identity(const CommandCall&) {
  const auto self = base::this_process();
  if (!self) return Reply::json(nullptr);
  return Reply::json({{"pid", self->pid}, {"start", self->start}, {"boot", self->boot}});
}

Reply process_running(const CommandCall& call) {
  auto pid = take<std::uint32_t>(call.request, "pid");
  if (!pid) return Reply::reject(pid.error().message);
  auto start = take<std::uint64_t>(call.request, "start");
  if (!start) return Reply::reject(start.error().message);
  auto boot = take<std::string>(call.request, "boot");
  if (!boot) return Reply::reject(boot.error().message);
  // A pid can be reused after its process ends, so the start and boot values are passed along to
  // tell the original process from a later one.
  switch (base::process_state({pid.value(), start.value(), boot.value()})) {
    case base::ProcessState::running:
      return Reply::json(true);
    case base::ProcessState::ended:
      return Reply::json(false);
    // Leaves the switch for the null below, so a state that cannot be determined is not reported
    // as ended.
    case base::ProcessState::unknown:
      break;
  }
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
