#pragma once
// Face detection: the request checks and the job behind `face_run`, the
// release behind `face_release`. The native half does no picture work: the
// request carries finished tensors (3 × S × S little-endian floats a run,
// back to back in plan order) and the plan in the header `x-vq-plan`; the
// answer is the detectors' raw outputs, A × 17 floats a run (an anchor's 16
// regressor values, then its score logit). S and A come from the installed
// models' entries, never from the request.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "face/face_state.h"
#include "models/manifests.h"
#include "models/picture_request.h"

namespace marrowlace::face {

using Bytes = std::vector<std::uint8_t>;

// Model indexes of a plan: the full-range detector is 0, the short-range one 1.
inline constexpr std::size_t kFullRange = 0;
inline constexpr std::size_t kShortRange = 1;
inline constexpr std::size_t kMostRuns = 8;

// Where a job finds what it loads, and the names it runs the models with.
struct FaceSetup {
  // The program's resource folder, or why there is none.
  std::function<models::ModelResult<std::filesystem::path>()> resource_folder;
  // The pinned detectors in the folder's `face` sub-folder.
  models::face::Models models;
  std::string input;
  models::face::Outputs outputs;
  // Makes sure the runtime is loaded, given the `subject` folder.
  std::function<models::ModelResult<const models::OnnxRuntime*>(const std::filesystem::path&)> runtime;
};

const models::face::ModelEntry& face_entry(const models::face::Models& models, std::size_t index);

// The model indexes of a plan header: comma-separated "full" and "short",
// each piece trimmed; 1 to 8 runs.
models::ModelResult<std::vector<std::size_t>> parse_face_plan(std::string_view header);

// The checks of a `face_run` request, in order (all "invalid"): a raw body,
// a plan header of visible ASCII or tabs, the plan itself, then the body's
// length against the plan. Nothing is allocated or loaded before they pass.
models::ModelResult<std::vector<std::size_t>> read_face_request(std::optional<std::span<const std::uint8_t>> body,
                                                                const models::RequestHeaders& headers,
                                                                const models::face::Models& models);

// One run of model `index` on its 3 × S × S values: A × 17 floats.
models::ModelResult<std::vector<float>> run_face_model(const FaceModels& loaded, std::size_t index,
                                                       std::vector<float> input, const FaceSetup& setup);

// An output's floats, checked to hold `per_anchor` × `anchors` values.
models::ModelResult<std::vector<float>> face_output(models::FloatTensor output, std::size_t per_anchor,
                                                    std::uint64_t anchors);

// Per anchor its 16 regressor values, then its score.
std::vector<float> interleave_face_outputs(std::span<const float> regressors, std::span<const float> scores,
                                           std::uint64_t anchors);

// Both detectors, the full-range one first; the runtime is made sure of before either is read.
models::ModelResult<FaceModels> load_face_models(const std::filesystem::path& subject_folder,
                                                 const std::filesystem::path& face_folder, const FaceSetup& setup);

// The job body: holds the models lock throughout, loads the models when
// needed (a failure is written once to standard error and remembered), runs
// the plan in order and answers the outputs back to back.
models::ModelResult<Bytes> run_face_job(FaceState& state, const std::vector<std::size_t>& plan,
                                        std::span<const std::uint8_t> body, const FaceSetup& setup);

// `face_run` after its request has passed the checks; a job that stops by an
// exception answers "the face finder stopped unexpectedly".
models::ModelResult<Bytes> find_faces(FaceState& state, const std::vector<std::size_t>& plan,
                                      std::span<const std::uint8_t> body, const FaceSetup& setup);

// `face_release`: waits for a running job, drops the models, then forgets a
// remembered load failure.
void release_face_models(FaceState& state);

}  // namespace marrowlace::face
