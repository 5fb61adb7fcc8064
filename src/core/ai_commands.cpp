#include "core/ai_commands.h"

#include <array>
#include <cmath>
#include <limits>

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
  if (std::fabs(value) > std::numeric_limits<float>::max()) return value > 0 ? kInfinity : -kInfinity;
  return static_cast<float>(value);
}

// A point as {"x", "y", "keep"} (other keys ignored) or as [x, y, keep].
template <>
struct Converter<ai::SelectPoint> {
  static std::string expected() { return "a point {x, y, keep} or [x, y, keep]"; }
  static std::optional<ai::SelectPoint> from(const nlohmann::json& v) {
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
    return ai::SelectBox{n[0], n[1], n[2], n[3]};
  }
};

}  // namespace detail

namespace {

CommandError rejection(const models::ModelError& error) { return {error.code, error.message}; }

ai::AiSetup program_setup(const CommandEnv& env) {
  return {
      .resource_folder = program_resource_folder(env),
      .models = &ai::installed_ai_models(),
      .runtime = models::ensure_runtime,
  };
}

}  // namespace

Reply ai_select_prepare(const CommandCall& call) {
  const auto* body = std::get_if<Bytes>(&call.request.payload);
  auto request = models::read_ai_picture_request(
      {body ? std::optional<std::span<const std::uint8_t>>(*body) : std::nullopt, call.request.headers},
      models::kLargestPictureSide, 0);
  if (!request) return Reply::reject(rejection(request.error()));
  auto& state = state_of<AiState>(call);
  const auto setup = program_setup(call.env);
  const models::PictureRequest& picture = request.value();
  auto answer = ai::run_ai_job<Done>(
      state, picture.job, "the AI tool stopped unexpectedly",
      [&](const models::JobTicket& ticket) { return ai::prepare_select(state, setup, picture, ticket); });
  if (!answer) return Reply::reject(rejection(answer.error()));
  return Reply::json(nullptr);
}

Reply ai_select_mask(const CommandCall& call) {
  auto picture = take<std::uint32_t>(call.request, "picture");
  if (!picture) return Reply::reject(picture.error().message);
  auto points = take<std::vector<ai::SelectPoint>>(call.request, "points");
  if (!points) return Reply::reject(points.error().message);
  auto box = take<std::optional<ai::SelectBox>>(call.request, "rect");
  if (!box) return Reply::reject(box.error().message);
  if (points.value().size() > ai::kMostSelectPoints) {
    return Reply::reject(CommandError{CommandErrorKind::invalid, "too many points"});
  }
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
  state.job.cancel();
  try {
    ai::release_ai(state);
  } catch (...) {
    return Reply::reject(CommandError{CommandErrorKind::failed, "could not release the AI models"});
  }
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
