#pragma once
// Model state of the AI picture tools. Created empty at start-up and shared by all commands.
// Four fields, each under its own lock: the five sessions (one lock for all, held for a whole
// model load and run, so at most one AI model runs at a time), the running job, the five
// remembered load failures and the picture prepared for object selection. The sessions lock
// comes first, then any one of the others; the job lock is never held with another, so a
// cancel takes effect while a model runs. A session loads on its tool's first use and stays
// until `ai_release`; a failed load is remembered, and answered again without touching the
// disk, until the release.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "models/job_slot.h"
#include "models/model_error.h"
#include "models/runtime/session.h"

namespace marrowlace {

namespace ai {

// The AI models by index; the index orders the session and failure slots.
enum class AiTool : std::uint8_t { select_encoder, select_decoder, outline, upscale, remove_object };
inline constexpr std::size_t kToolCount = 5;

// The tool's name in log lines and messages.
constexpr std::string_view tool_name(AiTool tool) {
  constexpr std::array<std::string_view, kToolCount> kNames = {"Smart Select (picture)", "Smart Select (click)",
                                                               "Outline", "Sharpen small artwork", "Remove object"};
  return kNames.at(static_cast<std::size_t>(tool));
}

// The encoder's output for the last prepared picture, its size as the
// request gave it and the job number of the request that prepared it.
struct PreparedPicture {
  std::vector<float> encoder_output;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t job = 0;
};

}  // namespace ai

struct AiState {
  std::mutex sessions_lock;
  std::array<std::optional<models::Session>, ai::kToolCount> sessions;

  models::JobSlot job;

  std::mutex failures_lock;
  std::array<std::optional<models::ModelError>, ai::kToolCount> failures;

  std::mutex prepared_lock;
  std::optional<ai::PreparedPicture> prepared;
};

}  // namespace marrowlace
