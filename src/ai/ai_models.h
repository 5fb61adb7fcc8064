#pragma once
// The AI models on the runtime: the loader that builds one tool's session,
// the taking of a named output, object selection's two model runs and the
// runs of the outline, upscaling and object-removal models.
// Tensor names are the manifest entry's, taken by position; a list shorter
// than the positions used is a fault of the build (std::out_of_range).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ai/ai_state.h"
#include "ai/select_input.h"
#include "ai/tool_pictures.h"
#include "models/manifests.h"
#include "models/runtime/session.h"

namespace marrowlace::ai {

// Makes sure the runtime is loaded from the given runtime folder.
using RuntimeFrom = std::function<models::ModelResult<const models::OnnxRuntime*>(const std::filesystem::path&)>;

// Reads the tool's pinned file from `model_folder` (cap 256 MiB) before the
// runtime is touched, then builds the session with `threads` intra-op
// threads and one inter-op thread. Failures are "unavailable": the reader's
// texts, the runtime's stored failure, or "{tool} could not be opened: {e}".
models::ModelResult<models::Session> load_ai_model(const std::filesystem::path& runtime_folder,
                                                   const std::filesystem::path& model_folder,
                                                   const models::ai::Entry& entry, AiTool tool, int threads,
                                                   const RuntimeFrom& runtime);

// The values of the output called `name`, moved out of `outputs`. Kind
// "failed": "the model has no output named {name}" or "{name}: {n} values,
// expected {expected}".
models::ModelResult<std::vector<float>> take_named_output(std::vector<models::NamedTensor>& outputs,
                                                          std::string_view name, std::size_t expected);

// The encoder run: 3 × 1024 × 1024 prepared values → the 256 × 64 × 64
// embedding, under the job's run options so that a cancel ends it.
models::ModelResult<std::vector<float>> run_select_encoder(const models::Session& session,
                                                           const models::ai::Entry& entry, std::vector<float> input,
                                                           const models::RunHandle& run);

struct DecodedMask {
  std::vector<float> logits;  // width × height, at the picture's own size
  float score;
};

// The decoder run on the kept embedding and an encoded prompt, without run
// options (it cannot be cancelled).
models::ModelResult<DecodedMask> run_select_decoder(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> embedding, const SelectPrompt& prompt,
                                                    std::uint32_t width, std::uint32_t height);

// The runs of the single-model tools, each under the job's run options and
// checking its input's size first (kind "invalid", "{tool} input has the
// wrong size"): removal on the 512 × 512 picture and mask tensors →
// 3 × 512 × 512 values; upscaling on 3 × w × h values → 3 × 4h × 4w;
// outlining on 3 × the padded frame (sides multiples of 16) → one edge map
// of the padded frame.
models::ModelResult<std::vector<float>> run_remove_object(const models::Session& session,
                                                          const models::ai::Entry& entry,
                                                          std::span<const float> picture, std::span<const float> mask,
                                                          const models::RunHandle& run);
// The upscaler runs on tiles of at most `tile` pixels a side, each with a
// margin wider than the model's reach, so a big picture's working memory is
// that of one tile while its answer is the whole picture's.
inline constexpr std::uint32_t kUpscaleTile = 256;
inline constexpr std::uint32_t kUpscaleMargin = 16;
models::ModelResult<std::vector<float>> run_upscale(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, std::uint32_t width,
                                                    std::uint32_t height, const models::RunHandle& run,
                                                    std::uint32_t tile = kUpscaleTile);
models::ModelResult<std::vector<float>> run_outline(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, ModelFrame padded,
                                                    const models::RunHandle& run);

}  // namespace marrowlace::ai
