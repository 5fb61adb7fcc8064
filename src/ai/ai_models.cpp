#include "ai/ai_models.h"

#include <algorithm>
#include <array>
#include <string>

#include "models/runtime/pinned_file.h"

namespace marrowlace::ai {

namespace {

models::ModelError invalid(std::string message) { return {models::ErrorKind::invalid, std::move(message)}; }

}  // namespace

models::ModelResult<models::Session> load_ai_model(const std::filesystem::path& runtime_folder,
                                                   const std::filesystem::path& model_folder,
                                                   const models::ai::Entry& entry, AiTool tool, int threads,
                                                   const RuntimeFrom& runtime) {
  auto bytes = models::read_pinned_model(model_folder / entry.file, entry.sha256, models::kAiModelCap);
  if (!bytes) return bytes.error();
  auto loaded = runtime(runtime_folder);
  if (!loaded) return loaded.error();
  return models::create_session(*loaded.value(), bytes.value(), threads, tool_name(tool));
}

models::ModelResult<std::vector<float>> take_named_output(std::vector<models::NamedTensor>& outputs,
                                                          std::string_view name, std::size_t expected) {
  const auto found = std::ranges::find(outputs, name, &models::NamedTensor::name);
  if (found == outputs.end()) return models::failed("the model has no output named " + std::string(name));
  std::vector<float>& values = found->tensor.values;
  if (values.size() != expected) {
    return models::failed(std::string(name) + ": " + std::to_string(values.size()) + " values, expected " +
                          std::to_string(expected));
  }
  return std::move(values);
}

models::ModelResult<std::vector<float>> run_select_encoder(const models::Session& session,
                                                           const models::ai::Entry& entry, std::vector<float> input,
                                                           const models::RunHandle& run) {
  if (input.size() != kSelectInputValues) return invalid("Smart Select input has the wrong size");
  constexpr std::array<std::int64_t, 4> kShape = {1, 3, kSelectSide, kSelectSide};
  const models::InputView image{entry.inputs.at(0), kShape, input};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(std::span(&image, 1), {output}, &run);
  if (!outputs) return outputs.error();
  return take_named_output(outputs.value(), output, kEmbeddingValues);
}

models::ModelResult<DecodedMask> run_select_decoder(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> embedding, const SelectPrompt& prompt,
                                                    std::uint32_t width, std::uint32_t height) {
  const std::size_t n = prompt.labels.size();
  if (n == 0 || embedding.size() != kEmbeddingValues || prompt.coords.size() != 2 * n) {
    return invalid("Smart Select prompt has the wrong size");
  }
  const auto points = static_cast<std::int64_t>(n);
  const std::array<std::int64_t, 4> embedding_shape = {1, 256, 64, 64};
  const std::array<std::int64_t, 3> coords_shape = {1, points, 2};
  const std::array<std::int64_t, 2> labels_shape = {1, points};
  const std::array<std::int64_t, 4> mask_shape = {1, 1, 256, 256};
  const std::array<std::int64_t, 1> one = {1};
  const std::array<std::int64_t, 1> two = {2};
  const std::vector<float> no_mask(std::size_t{256} * 256, 0.0F);
  const std::array<float, 1> has_mask = {0.0F};
  const std::array<float, 2> size = {static_cast<float>(height), static_cast<float>(width)};
  const std::array<models::InputView, 6> inputs = {{
      {entry.inputs.at(0), embedding_shape, embedding},
      {entry.inputs.at(1), coords_shape, prompt.coords},
      {entry.inputs.at(2), labels_shape, prompt.labels},
      {entry.inputs.at(3), mask_shape, no_mask},
      {entry.inputs.at(4), one, has_mask},
      {entry.inputs.at(5), two, size},
  }};
  const std::string& masks = entry.outputs.at(0);
  const std::string& scores = entry.outputs.at(1);
  auto outputs = session.run(inputs, {masks, scores}, nullptr);
  if (!outputs) return outputs.error();
  auto logits = take_named_output(outputs.value(), masks, std::size_t{width} * height);
  if (!logits) return logits.error();
  auto score = take_named_output(outputs.value(), scores, 1);
  if (!score) return score.error();
  return DecodedMask{std::move(logits).value(), score.value().front()};
}

models::ModelResult<std::vector<float>> run_remove_object(const models::Session& session,
                                                          const models::ai::Entry& entry,
                                                          std::span<const float> picture, std::span<const float> mask,
                                                          const models::RunHandle& run) {
  if (picture.size() != 3 * kRemovePlane || mask.size() != kRemovePlane) {
    return invalid("Remove object input has the wrong size");
  }
  constexpr std::array<std::int64_t, 4> kPictureShape = {1, 3, kRemoveSide, kRemoveSide};
  constexpr std::array<std::int64_t, 4> kMaskShape = {1, 1, kRemoveSide, kRemoveSide};
  const std::array<models::InputView, 2> inputs = {{
      {entry.inputs.at(0), kPictureShape, picture},
      {entry.inputs.at(1), kMaskShape, mask},
  }};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(inputs, {output}, &run);
  if (!outputs) return outputs.error();
  return take_named_output(outputs.value(), output, 3 * kRemovePlane);
}

models::ModelResult<std::vector<float>> run_upscale(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, std::uint32_t width,
                                                    std::uint32_t height, const models::RunHandle& run) {
  const std::size_t pixels = std::size_t{width} * height;
  if (pixels == 0 || input.size() != 3 * pixels) return invalid("upscale input has the wrong size");
  const std::array<std::int64_t, 4> shape = {1, 3, height, width};
  const models::InputView picture{entry.inputs.at(0), shape, input};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(std::span(&picture, 1), {output}, &run);
  if (!outputs) return outputs.error();
  return take_named_output(outputs.value(), output, 48 * pixels);
}

models::ModelResult<std::vector<float>> run_outline(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, ModelFrame padded,
                                                    const models::RunHandle& run) {
  const std::size_t values = std::size_t{padded.width} * padded.height;
  if (values == 0 || padded.width % 16 != 0 || padded.height % 16 != 0 || input.size() != 3 * values) {
    return invalid("Outline input has the wrong size");
  }
  const std::array<std::int64_t, 4> shape = {1, 3, padded.height, padded.width};
  const models::InputView picture{entry.inputs.at(0), shape, input};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(std::span(&picture, 1), {output}, &run);
  if (!outputs) return outputs.error();
  return take_named_output(outputs.value(), output, values);
}

}  // namespace marrowlace::ai
