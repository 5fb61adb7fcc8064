/*
 * Turns the AI commands into calls of the AI code, and its results into replies. Preparing,
 * outlining, upscaling and object removal share one frame, which reads a picture request, runs the
 * task as a job and shapes the reply. The mask command instead takes named arguments, read with
 * the converters defined here, and calls the AI code directly. The release command cancels the job
 * before it frees anything. They all work on the AiState found through the call, and failures
 * reported by the AI code leave as rejections.
 */
#include "core/ai_commands.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "ai/ai_jobs.h"
#include "ai/installed_models.h"
#include "core/command_args.h"
#include "core/resource_folder.h"

namespace marrowlace::core {

namespace detail {

// A JSON number as a 32-bit float; one beyond the float range becomes
// infinite, which the prompt checks refuse.
inline std::optional<float> json_float(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double value = v.get<double>();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The range is tested before the cast, because converting a double beyond the float range is
  // undefined. So 1e39 becomes infinity and -1e39 minus infinity.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return value > 0 ? kInfinity : -kInfinity;
  return static_cast<float>(value);
}

// A point as {"x", "y", "keep"} (other keys ignored) or as [x, y, keep].
template <>
struct Converter<ai::SelectPoint> {
  static std::string expected() { return "a point {x, y, keep} or [x, y, keep]"; }
  static std::optional<ai::SelectPoint> from(const nlohmann::json& v) {
    // These point into `v` without copying, so that both forms of a point go through the same
    // checks below.
    const nlohmann::json* x = nullptr;
    const nlohmann::json* y = nullptr;
    const nlohmann::json* keep = nullptr;
    if (v.is_array() && v.size() == 3) {
      x = &v[0];
      y = &v[1];
      keep = &v[2];
    } else if (v.is_object() && v.contains("x") && v.contains("y") && v.contains("keep")) {
      x = &v["x"];
      y = &v["y"];
      keep = &v["keep"];
    } else {
      return std::nullopt;
    }
    const auto fx = json_float(*x);
    const auto fy = json_float(*y);
    // `keep` has to be a real boolean: a 1 or the text "true" refuses the whole point.
    if (!fx || !fy || !keep->is_boolean()) return std::nullopt;
    return ai::SelectPoint{*fx, *fy, keep->get<bool>()};
  }
};

template <>
struct Converter<ai::SelectBox> {
  static std::string expected() { return "four numbers x0, y0, x1, y1"; }
  static std::optional<ai::SelectBox> from(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 4) return std::nullopt;
    std::array<float, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto f = json_float(v[i]);
      if (!f) return std::nullopt;
      n.at(i) = *f;
    }
    // Only the count and the kind of the values were checked; the corners keep the order they came
    // in, so x0 may be greater than x1.
    return ai::SelectBox{n[0], n[1], n[2], n[3]};
  }
};

}  // namespace detail

namespace {

// The error's code passes through unchanged, so the caller sees the kind of failure that the AI
// code reported.
CommandError rejection(const models::ModelError& error) { return {error.code, error.message}; }

// The setup only borrows the installed models by address, so they must outlive it.
ai::AiSetup program_setup(const CommandEnv& env) {
  return {
      .resource_folder = program_resource_folder(env),
      .models = &ai::installed_ai_models(),
      .runtime = models::ensure_runtime,
  };
}

// The frame of the job-starting commands: the request read with the
// command's largest side and extra bytes a pixel (a refusal leaves the
// running job alone), then `task` run as the one AI job.
template <typename T>
Reply picture_job(const CommandCall& call, std::uint64_t largest_side, std::uint64_t extra,
                  models::ModelResult<T> (*task)(AiState&, const ai::AiSetup&, const models::PictureRequest&,
                                                 const models::JobTicket&)) {
  // A payload that is not bytes gives null here and is passed on as an absent picture, for the
  // request reader to judge.
  const auto* body = std::get_if<Bytes>(&call.request.payload);
  auto request = models::read_ai_picture_request(
      {body ? std::optional<std::span<const std::uint8_t>>(*body) : std::nullopt, call.request.headers}, largest_side,
      extra);
  if (!request) return Reply::reject(rejection(request.error()));
  auto& state = state_of<AiState>(call);
  const auto setup = program_setup(call.env);
  const models::PictureRequest& picture = request.value();
  // The lambda borrows this function's locals by reference, so the task has to be finished when
  // run_ai_job returns.
  auto answer = ai::run_ai_job<T>(state, picture.job, "the AI tool stopped unexpectedly",
                                  [&](const models::JobTicket& ticket) { return task(state, setup, picture, ticket); });
  if (!answer) return Reply::reject(rejection(answer.error()));
  // Chosen at compile time: a Done task has nothing to send and replies with JSON null, while the
  // others move their bytes into a raw reply.
  if constexpr (std::is_same_v<T, Done>) {
    return Reply::json(nullptr);
  } else {
    return Reply::raw(std::move(answer).value());
  }
}

}  // namespace

Reply ai_select_prepare(const CommandCall& call) {
  return picture_job<Done>(call, models::kLargestPictureSide, 0, ai::prepare_select);
}

Reply ai_outline(const CommandCall& call) {
  return picture_job<Bytes>(call, models::kLargestPictureSide, 0, ai::outline_picture);
}

Reply ai_upscale(const CommandCall& call) {
  // Upscaling has a side limit of its own, applied while the request is read and so before the job
  // starts.
  return picture_job<Bytes>(call, ai::kLargestUpscaleSide, 0, ai::upscale_picture);
}

Reply ai_remove_object(const CommandCall& call) {
  // The 1 asks for one extra byte a pixel: for a picture of 100 by 50 pixels, 5,000 bytes.
  return picture_job<Bytes>(call, models::kLargestPictureSide, 1, ai::remove_object);
}

Reply ai_select_mask(const CommandCall& call) {
  auto picture = take<std::uint32_t>(call.request, "picture");
  if (!picture) return Reply::reject(picture.error().message);
  auto points = take<std::vector<ai::SelectPoint>>(call.request, "points");
  if (!points) return Reply::reject(points.error().message);
  auto box = take<std::optional<ai::SelectBox>>(call.request, "rect");
  // This tests the outer result, so it catches a malformed box; an empty optional inside a good
  // result goes on to select_mask.
  if (!box) return Reply::reject(box.error().message);
  // Exactly kMostSelectPoints points are still accepted.
  if (points.value().size() > ai::kMostSelectPoints) {
    return Reply::reject(CommandError{CommandErrorKind::invalid, "too many points"});
  }
  // This command does not go through run_ai_job, so exceptions are turned into a failed reply
  // here.
  try {
    auto answer = ai::select_mask(state_of<AiState>(call), program_setup(call.env),
                                  {picture.value(), std::move(points).value(), box.value()});
    if (!answer) return Reply::reject(rejection(answer.error()));
    return Reply::raw(std::move(answer).value());
  } catch (...) {
    return Reply::reject(CommandError{CommandErrorKind::failed, "Smart Select stopped unexpectedly"});
  }
}

Reply ai_release(const CommandCall& call) {
  auto& state = state_of<AiState>(call);
  // Cancelling comes first, so that a running job is told to stop before the release begins.
  state.job.cancel();
  try {
    ai::release_ai(state);
  } catch (...) {
    return Reply::reject(CommandError{CommandErrorKind::failed, "could not release the AI models"});
  }
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
