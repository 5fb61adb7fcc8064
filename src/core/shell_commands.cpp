#include "core/shell_commands.h"

#include <filesystem>

#include "core/command_args.h"
#include "core/process_values.h"
#include "quit_guard/quit_gate.h"

namespace marrowlace::core {

Reply platform_info(const CommandCall&) { return Reply::json({{"os", "linux"}}); }

Reply open_source_notices(const CommandCall& call) {
  const auto folder = call.env.system->resource_folder();
  if (!folder) return Reply::json(false);
  const std::filesystem::path notices = std::filesystem::path(*folder) / kNoticesFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(notices, ec)) return Reply::json(false);  // follows links
  return Reply::json(call.env.system->open_with_default_program(notices.string()));
}

Reply quit_ack(const CommandCall& call) {
  auto& gate = state_of<QuitGate>(call);
  if (gate.pending.load()) gate.acked.store(true);
  return Reply::json(nullptr);
}

Reply quit_reply(const CommandCall& call) {
  // `approved` is taken (and so checked) although nothing in the host waits
  // for it: no quit request is ever raised natively.
  auto approved = take<bool>(call.request, "approved");
  if (!approved) return Reply::reject(approved.error().message);
  state_of<QuitGate>(call).pending.exchange(false);
  return Reply::json(nullptr);
}

Reply speech_stop(const CommandCall&) {
  speech_generation.fetch_add(1);
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
