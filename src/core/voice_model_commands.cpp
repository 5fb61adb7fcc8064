/*
 * Reads the voice model's archive, checking it by SHA-256 against the manifest's entry, and
 * replies with its bytes or a fault's bare text.
 */
#include "core/voice_model_commands.h"

#include "core/resource_folder.h"
#include "models/runtime/pinned_file.h"
#include "voice_model/voice_model.h"

namespace marrowlace::core {

Reply voice_model_read(const CommandCall& call) {
  try {
    auto bytes = voice_model::read_voice_model(program_resource_folder(call.env)(), models::VOICE_MANIFEST().model,
                                               models::sha256_hex);
    if (!bytes) return Reply::reject(std::string(voice_model::fault_text(bytes.error().code)));
    return Reply::raw(std::move(bytes).value());
  } catch (...) {
    // Anything thrown, by the folder lookup too, ends as the failed text.
    return Reply::reject(std::string(voice_model::fault_text(voice_model::Fault::failed)));
  }
}

}  // namespace marrowlace::core
