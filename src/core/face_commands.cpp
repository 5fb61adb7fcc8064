/*
 * Answers the face commands by carrying data between the command call and the face module. A run
 * builds its setup, reads the plan from body and headers, then detects with the shared FaceState.
 * Module errors become rejections with the same code and message, and a release works on that same
 * state.
 */
#include "core/face_commands.h"

#include "core/resource_folder.h"
#include "face/face_job.h"
#include "face/installed_models.h"

namespace marrowlace::core {

namespace {

CommandError rejection(const models::ModelError& error) { return {error.code, error.message}; }

face::FaceSetup program_setup(const CommandEnv& env) {
  const auto& manifest = models::FACE_MANIFEST();
  return {
      .resource_folder = program_resource_folder(env),
      .models = face::installed_face_models(),
      .input = manifest.input,
      .outputs = manifest.outputs,
      .runtime = models::ensure_runtime,
  };
}

}  // namespace

Reply face_run(const CommandCall& call) {
  const auto* body = std::get_if<Bytes>(&call.request.payload);
  const auto setup = program_setup(call.env);
  auto plan = face::read_face_request(body ? std::optional<std::span<const std::uint8_t>>(*body) : std::nullopt,
                                      call.request.headers, setup.models);
  if (!plan) return Reply::reject(rejection(plan.error()));
  // Dereferencing body relies on the plan step having refused a payload that is not Bytes, so this
  // stays below the check.
  auto answer = face::find_faces(state_of<FaceState>(call), plan.value(), *body, setup);
  if (!answer) return Reply::reject(rejection(answer.error()));
  return Reply::raw(std::move(answer).value());
}

Reply face_release(const CommandCall& call) {
  try {
    face::release_face_models(state_of<FaceState>(call));
  } catch (...) {
    return Reply::reject(CommandError{CommandErrorKind::failed, "could not release the face models"});
  }
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
