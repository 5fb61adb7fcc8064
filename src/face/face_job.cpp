/*
 * Turns a request's plan and tensor bytes into the face detectors' raw outputs. The plan and the
 * body's length are checked first, and the job relies on that, as it cuts the body up by the
 * plan's lengths. It then loads both sessions into the shared state if they are not there, runs
 * each planned model on its slice and appends the interleaved outputs. One lock covers loading and
 * running, so jobs and the release take turns; a second guards the remembered load failure.
 */
#include "face/face_job.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "base/diagnostics.h"
#include "models/job_slot.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::face {

namespace {

// Request bytes are copied straight into floats and results straight back out, with no byte
// swapping, so the build must stop on a host of the other byte order.
static_assert(std::endian::native == std::endian::little, "face tensors and answers are little-endian floats");

using models::ErrorKind;
using models::milliseconds_since;
using models::ModelError;
using models::ModelResult;

// Each detector session runs on two threads: face runs are small.
constexpr int kFaceThreads = 2;

ModelError invalid(std::string message) { return {ErrorKind::invalid, std::move(message)}; }

std::string_view trimmed(std::string_view piece) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!piece.empty() && blank(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
  return piece;
}

// Three channels of four-byte floats give the 12: a side of 192 takes 12 × 192 × 192 = 442,368
// bytes, a side of 128 takes 196,608.
std::uint64_t tensor_bytes(const models::face::ModelEntry& entry) { return 12 * entry.input_size * entry.input_size; }

ModelResult<models::Session> open_face_model(const std::filesystem::path& face_folder,
                                             const models::face::ModelEntry& entry,
                                             const models::OnnxRuntime& runtime) {
  auto bytes = models::read_pinned_model(face_folder / entry.file, entry.sha256, models::kFaceModelCap);
  if (!bytes) return bytes.error();
  return models::create_session(runtime, bytes.value(), kFaceThreads, "the face model");
}

// The models of the state, loaded by this job when they are not yet. Called
// with the models lock held.
ModelResult<const FaceModels*> loaded_models(FaceState& state, const FaceSetup& setup) {
  if (state.models) return &*state.models;
  {
    // This lock ends with the block, so it is not held through the slow load. A remembered failure
    // is answered before any folder or file is looked at.
    std::lock_guard failure(state.failure_lock);
    if (state.failure) return *state.failure;
  }
  // A missing resource folder is returned without being stored, so the next job asks for it again;
  // only a failure of the load itself is remembered.
  auto resources = setup.resource_folder();
  if (!resources) return ModelError{ErrorKind::unavailable, "no resource folder: " + resources.error().message};
  const auto start = std::chrono::steady_clock::now();
  auto loaded = load_face_models(resources.value() / "subject", resources.value() / "face", setup);
  if (!loaded) {
    diagnostic("face models unavailable: " + loaded.error().message);
    std::lock_guard failure(state.failure_lock);
    state.failure = loaded.error();
    return loaded.error();
  }
  diagnostic("face models loaded in " + std::to_string(milliseconds_since(start)) + " ms (" +
             std::to_string(kFaceThreads) + " threads)");
  state.models.emplace(std::move(loaded).value());
  // The pointer leads into the shared state and is good only while the caller keeps the models
  // lock, since a release destroys the sessions.
  return &*state.models;
}

}  // namespace

const models::face::ModelEntry& face_entry(const models::face::Models& models, std::size_t index) {
  return index == kFullRange ? models.full_range : models.short_range;
}

ModelResult<std::vector<std::size_t>> parse_face_plan(std::string_view header) {
  std::vector<std::size_t> plan;
  while (true) {
    // Without a comma the position is npos and substr takes all that is left. After a trailing
    // comma, as in "full,", what is left is empty, and the next round refuses it as unknown.
    const auto comma = header.find(',');
    const auto piece = trimmed(header.substr(0, comma));
    if (piece == "full") {
      plan.push_back(kFullRange);
    } else if (piece == "short") {
      plan.push_back(kShortRange);
    } else {
      return invalid("unknown face model in plan");
    }
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  // Checked after the loop, so an unknown name wins over too many runs. No lower check is needed:
  // each pass adds a run or returns, so the plan has at least one.
  if (plan.size() > kMostRuns) return invalid("plan must have 1\u20138 runs");
  return plan;
}

ModelResult<std::vector<std::size_t>> read_face_request(std::optional<std::span<const std::uint8_t>> body,
                                                        const models::RequestHeaders& headers,
                                                        const models::face::Models& models) {
  if (!body) return invalid("expected raw tensor bytes");
  const auto header = headers.find("x-vq-plan");
  const auto visible = [](char c) { return c == '\t' || (c >= 32 && c <= 126); };
  // An empty header passes this test, since all_of holds on no characters, and is refused by the
  // plan parser instead.
  if (header == headers.end() || !std::ranges::all_of(header->second, visible)) {
    return invalid("missing x-vq-plan header");
  }
  auto plan = parse_face_plan(header->second);
  if (!plan) return plan.error();
  // With sides of 192 and 128, "full,short" needs exactly 442,368 + 196,608 = 638,976 bytes. This
  // equality keeps the job's copies inside the body.
  std::uint64_t expected = 0;
  for (const std::size_t index : plan.value()) expected += tensor_bytes(face_entry(models, index));
  if (body->size() != expected) return invalid("face input bytes do not match the plan");
  return plan;
}

ModelResult<std::vector<float>> face_output(models::FloatTensor output, std::size_t per_anchor, std::uint64_t anchors) {
  // For 2,304 anchors the regressors must hold 16 × 2,304 = 36,864 values. The interleaving
  // indexes by anchor count, so a wrong size has to stop here.
  const std::uint64_t expected = per_anchor * anchors;
  if (output.values.size() != expected) {
    return models::failed("the face model answered " + std::to_string(output.values.size()) + " values, expected " +
                          std::to_string(expected));
  }
  return std::move(output.values);
}

std::vector<float> interleave_face_outputs(std::span<const float> regressors, std::span<const float> scores,
                                           std::uint64_t anchors) {
  std::vector<float> values;
  // Both spans must already hold their full counts. Anchor a starts at a × 17, with its score at a
  // × 17 + 16.
  values.reserve(anchors * 17);
  for (std::uint64_t a = 0; a < anchors; ++a) {
    const auto row = regressors.subspan(a * 16, 16);
    values.insert(values.end(), row.begin(), row.end());
    values.push_back(scores[a]);
  }
  return values;
}

ModelResult<std::vector<float>> run_face_model(const FaceModels& loaded, std::size_t index, std::vector<float> input,
                                               const FaceSetup& setup) {
  const auto& entry = face_entry(setup.models, index);
  const auto side = static_cast<std::int64_t>(entry.input_size);
  if (input.size() != 3 * entry.input_size * entry.input_size) return invalid("face input has the wrong size");
  const models::Session& session = index == kFullRange ? loaded.full_range : loaded.short_range;
  const std::vector<std::string> names = {setup.outputs.regressors, setup.outputs.scores};
  for (const auto& name : names) {
    if (std::ranges::find(session.output_names(), name) == session.output_names().end()) {
      return models::failed("the face model has no output named " + name);
    }
  }
  auto handle = models::RunHandle::create(session.runtime());
  if (!handle) return handle.error();
  const models::FloatTensor tensor{{1, 3, side, side}, std::move(input)};
  auto outputs = session.run(setup.input, tensor, names, *handle.value());
  if (!outputs) return outputs.error();
  // Outputs are read back in the order of the names asked for: regressors at 0, scores at 1.
  auto regressors = face_output(std::move(outputs.value()[0]), 16, entry.anchors);
  if (!regressors) return regressors.error();
  auto scores = face_output(std::move(outputs.value()[1]), 1, entry.anchors);
  if (!scores) return scores.error();
  return interleave_face_outputs(regressors.value(), scores.value(), entry.anchors);
}

ModelResult<FaceModels> load_face_models(const std::filesystem::path& subject_folder,
                                         const std::filesystem::path& face_folder, const FaceSetup& setup) {
  auto runtime = setup.runtime(subject_folder);
  if (!runtime) return ModelError{ErrorKind::unavailable, runtime.error().message};
  auto full_range = open_face_model(face_folder, setup.models.full_range, *runtime.value());
  if (!full_range) return full_range.error();
  auto short_range = open_face_model(face_folder, setup.models.short_range, *runtime.value());
  if (!short_range) return short_range.error();
  return FaceModels{std::move(full_range).value(), std::move(short_range).value()};
}

ModelResult<Bytes> run_face_job(FaceState& state, const std::vector<std::size_t>& plan,
                                std::span<const std::uint8_t> body, const FaceSetup& setup) {
  std::lock_guard models_lock(state.models_lock);
  auto loaded = loaded_models(state, setup);
  if (!loaded) return loaded.error();
  const auto start = std::chrono::steady_clock::now();
  Bytes answer;
  std::size_t offset = 0;
  for (const std::size_t index : plan) {
    const auto length = tensor_bytes(face_entry(setup.models, index));
    std::vector<float> input(length / 4);
    std::memcpy(input.data(), body.data() + offset, length);
    offset += length;
    auto values = run_face_model(*loaded.value(), index, std::move(input), setup);
    // One failed run discards the outputs gathered so far: the answer is whole or an error.
    if (!values) return values.error();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.value().data());
    answer.insert(answer.end(), bytes, bytes + values.value().size() * 4);
  }
  diagnostic("face ran in " + std::to_string(milliseconds_since(start)) + " ms");
  return answer;
}

ModelResult<Bytes> find_faces(FaceState& state, const std::vector<std::size_t>& plan,
                              std::span<const std::uint8_t> body, const FaceSetup& setup) {
  // The models lock is released as the exception unwinds, so the next job or release is not
  // blocked.
  try {
    return run_face_job(state, plan, body, setup);
  } catch (const std::exception& e) {
    diagnostic(std::string("face finder stopped: ") + e.what());
  } catch (...) {
    diagnostic("face finder stopped");
  }
  return models::failed("the face finder stopped unexpectedly");
}

void release_face_models(FaceState& state) {
  {
    // Scoped so this lock is dropped before the failure lock is taken; waiting for it is what lets
    // a running job finish.
    std::lock_guard models_lock(state.models_lock);
    state.models.reset();
  }
  std::lock_guard failure(state.failure_lock);
  state.failure.reset();
}

}  // namespace marrowlace::face
