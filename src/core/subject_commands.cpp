/*
 * Connects the picture bytes and headers of a request to the subject job, and the job's progress
 * to the window's events. The model and scratch state are kept in the shared SubjectState, which
 * the release command works on as well.
 */
#include "core/subject_commands.h"

#include "core/json_fraction.h"
#include "core/resource_folder.h"
#include "subject/installed_model.h"
#include "subject/subject_job.h"

namespace marrowlace::core {

namespace {

CommandError rejection(const models::ModelError& error) { return {error.code, error.message}; }

subject::SubjectSetup program_setup(const CommandEnv& env) {
  return {
      .resource_folder = program_resource_folder(env),
      .model = subject::installed_subject_model(),
      .runtime = models::ensure_runtime,
  };
}

}  // namespace

Reply subject_find(const CommandCall& call) {
  // Null when the payload is JSON; the reader then gets no body and refuses the request itself.
  const auto* body = std::get_if<Bytes>(&call.request.payload);
  auto request = models::read_picture_request(
      {body ? std::optional<std::span<const std::uint8_t>>(*body) : std::nullopt, call.request.headers});
  if (!request) return Reply::reject(rejection(request.error()));
  // Copied out now, because the request is moved into the job below while the progress events
  // still need its number.
  const std::uint32_t job = request.value().job;
  const auto& emit = call.env.emit;
  auto answer = subject::find_subject(
      state_of<SubjectState>(call), std::move(request).value(), program_setup(call.env),
      [&](std::string_view stage, float fraction) {
        // An environment may have no event sink, and calling an empty function would throw.
        if (!emit) return;
        emit("subject-progress", {{"job", job}, {"stage", stage}, {"fraction", json_fraction(fraction)}});
      });
  if (!answer) return Reply::reject(rejection(answer.error()));
  return Reply::raw(std::move(answer).value());
}

Reply subject_release(const CommandCall& call) {
  auto& state = state_of<SubjectState>(call);
  // Whatever is thrown becomes one fixed rejection, so no exception leaves the command.
  try {
    subject::release_subject(state);
  } catch (...) {
    return Reply::reject(CommandError{CommandErrorKind::failed, "could not release the model"});
  }
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
