/*
 * Connects the text recognition commands to the ocr module. A crop's bytes and headers are checked
 * first; only a valid picture is read, using the model slots kept in OcrState, which ocr_release
 * empties.
 */
#include "core/ocr_commands.h"

#include <exception>

#include "core/json_fraction.h"
#include "core/resource_folder.h"
#include "ocr/installed_models.h"
#include "ocr/ocr_text.h"

namespace marrowlace::core {

namespace {

CommandError rejection(const models::ModelError& error) { return {error.code, error.message}; }

// The folder lookup and ensure_runtime are handed over as functions, so neither runs while the
// setup is being built.
ocr::OcrSetup program_setup(const CommandEnv& env) {
  const auto& installed = ocr::installed_ocr_models();
  return {
      .resource_folder = program_resource_folder(env),
      .models = installed.models,
      .characters = installed.characters,
      .runtime = models::ensure_runtime,
  };
}

}  // namespace

Reply ocr_read_text_crop(const CommandCall& call) {
  const auto* body = std::get_if<Bytes>(&call.request.payload);
  // A JSON payload becomes an empty optional, which leaves the refusal and its wording to the
  // picture reader.
  auto request = models::read_picture_request(
      {body ? std::optional<std::span<const std::uint8_t>>(*body) : std::nullopt, call.request.headers});
  if (!request) return Reply::reject(rejection(request.error()));
  try {
    auto answer = ocr::read_text(state_of<OcrState>(call), program_setup(call.env), request.value());
    if (!answer) return Reply::reject(rejection(answer.error()));
    // A confidence of 0.9f goes out as 0.9, where a plain widening would print 0.8999999761581421.
    return Reply::json({{"text", answer.value().text}, {"confidence", json_fraction(answer.value().confidence)}});
  } catch (const std::exception& e) {
    // An exception from the recognition ends as a rejection of kind failed, so the caller still
    // gets an answer.
    return Reply::reject(CommandError{CommandErrorKind::failed, std::string("text recognition stopped: ") + e.what()});
  }
}

Reply ocr_release(const CommandCall& call) {
  ocr::release_ocr(state_of<OcrState>(call));
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
