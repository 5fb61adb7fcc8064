#pragma once
// Background removal: the job behind `subject_find` and the release behind
// `subject_release`. A job prepares the picture for the model's square input,
// runs the model (loading it first when needed) and answers the `VQM1` mask
// bytes of the picture's size. Progress goes out as "preparing" 0.05,
// "loading" 0.1 (only when this job loads the model), "finding" 0.2, then
// "finishing" 0.9 and 1.0; a job that fails or is cancelled sends nothing
// more.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/picture_request.h"
#include "subject/subject_state.h"

namespace marrowlace::subject {

using Bytes = std::vector<std::uint8_t>;

// Where a job finds what it loads.
struct SubjectSetup {
  // The program's resource folder, or why there is none.
  std::function<models::ModelResult<std::filesystem::path>()> resource_folder;
  // The pinned model in the folder's `subject` sub-folder.
  models::subject::ModelEntry model;
  // Makes sure the runtime is loaded, given the `subject` folder.
  std::function<models::ModelResult<const models::OnnxRuntime*>(const std::filesystem::path&)> runtime;
};

// The progress of one job: stage and fraction; the job's number is the
// caller's to add.
using Progress = std::function<void(std::string_view stage, float fraction)>;

// The model's input of side S: every pixel composed over white by its alpha,
// three planes (red, green, blue) resampled to S × S and normalised with the
// model's means and deviations.
std::vector<float> prepare_subject_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         std::uint64_t side, const models::subject::ChannelScaling& scaling = {});

// Runs the model on 3 × S × S values and answers its S × S output values.
models::ModelResult<std::vector<float>> run_subject_model(const models::SubjectModel& model, std::vector<float> input,
                                                          const models::RunHandle& run);

// The job body, for a ticket already in the slot: the session lock is held
// from start to end, the cancel flag is checked after taking it, after
// preparing the input and after the run.
models::ModelResult<Bytes> run_subject_job(SubjectState& state, models::PictureRequest request,
                                           const models::JobTicket& ticket, const SubjectSetup& setup,
                                           const Progress& progress);

// `subject_find` after its request has been read: ends the running job, runs
// this one in the slot and takes it out again (unless a newer one replaced
// it). A job that stops by an exception answers "the subject finder stopped
// unexpectedly".
models::ModelResult<Bytes> find_subject(SubjectState& state, models::PictureRequest request, const SubjectSetup& setup,
                                        const Progress& progress);

// `subject_release`: ends the running job, waits for it, drops the model and
// forgets a remembered load failure.
void release_subject(SubjectState& state);

}  // namespace marrowlace::subject
