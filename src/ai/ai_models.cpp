/*
 * Opens a tool's model and wraps the tools' model runs in size checks. The run functions share one
 * path: wrongly sized input is refused before the session is used, the caller's floats are viewed
 * as tensors whose shapes put height before width, and the result is pulled out by name through
 * take_named_output, which checks its length. Object selection is split in two, so that one
 * embedding from the encoder can serve many decoder runs. Upscaling is the one run that calls its
 * session repeatedly, once per tile. No state is kept between calls.
 */
#include "ai/ai_models.h"

#include <algorithm>
#include <array>
#include <string>

#include "models/runtime/pinned_file.h"

namespace marrowlace::ai {

namespace {

// For input refused before a run; an output that doesn't fit is reported through models::failed
// instead, so the kind tells which side was wrong.
models::ModelError invalid(std::string message) { return {models::ErrorKind::invalid, std::move(message)}; }

}  // namespace

// Each step returns at its first failure, so a missing or mismatched file is reported without
// calling `runtime` at all. The file's bytes stay alive in `bytes` until create_session has
// returned.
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

// Looks the output up by name, so the order of `outputs` doesn't matter. The entry stays in the
// list after its values have left, so take each output once.
models::ModelResult<std::vector<float>> take_named_output(std::vector<models::NamedTensor>& outputs,
                                                          std::string_view name, std::size_t expected) {
  const auto found = std::ranges::find(outputs, name, &models::NamedTensor::name);
  if (found == outputs.end()) return models::failed("the model has no output named " + std::string(name));
  std::vector<float>& values = found->tensor.values;
  // Callers index the result by plane, row and column without further bounds checks, so the count
  // has to be exact, not just large enough.
  if (values.size() != expected) {
    return models::failed(std::string(name) + ": " + std::to_string(values.size()) + " values, expected " +
                          std::to_string(expected));
  }
  // `values` is a reference into `outputs`, so without the explicit move the whole tensor would be
  // copied.
  return std::move(values);
}

models::ModelResult<std::vector<float>> run_select_encoder(const models::Session& session,
                                                           const models::ai::Entry& entry, std::vector<float> input,
                                                           const models::RunHandle& run) {
  // The fixed shape below stands for 3 × 1024 × 1024 = 3,145,728 floats; a buffer of another
  // length would contradict it.
  if (input.size() != kSelectInputValues) return invalid("Smart Select input has the wrong size");
  constexpr std::array<std::int64_t, 4> kShape = {1, 3, kSelectSide, kSelectSide};
  const models::InputView image{entry.inputs.at(0), kShape, input};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(std::span(&image, 1), {output}, &run);
  if (!outputs) return outputs.error();
  return take_named_output(outputs.value(), output, kEmbeddingValues);
}

// The picture reaches this run only as its embedding, so width and height must be those of the
// picture that was encoded and that the prompt was scaled for. They also set the size of the
// returned logits.
models::ModelResult<DecodedMask> run_select_decoder(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> embedding, const SelectPrompt& prompt,
                                                    std::uint32_t width, std::uint32_t height) {
  // Labels set the point count, and coords must hold an x and a y for each. One click without a
  // box arrives as two points, the click and the padding point: 2 labels, 4 coords and a coords
  // shape of {1, 2, 2}.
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
  // No earlier mask is fed back: the mask input is all zeros and its flag is 0, so an answer
  // depends on the embedding and this prompt alone.
  const std::vector<float> no_mask(std::size_t{256} * 256, 0.0F);
  const std::array<float, 1> has_mask = {0.0F};
  // Height comes first here, unlike the parameter order; swapping them would ask for a transposed
  // mask size on pictures that aren't square.
  const std::array<float, 2> size = {static_cast<float>(height), static_cast<float>(width)};
  // The order must match the entry's input names, which are taken by position.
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
  // Widening before the multiplication keeps the count from wrapping: 65536 × 65536 would be 0 in
  // 32 bits.
  auto logits = take_named_output(outputs.value(), masks, std::size_t{width} * height);
  if (!logits) return logits.error();
  // Exactly one score is required, which makes front() below valid.
  auto score = take_named_output(outputs.value(), scores, 1);
  if (!score) return score.error();
  return DecodedMask{std::move(logits).value(), score.value().front()};
}

// Picture and mask are separate tensors of the same side, three planes against one, and the answer
// has the picture's three planes again.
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

// Cuts the picture into tiles, runs each with its margin and copies the enlarged inner part into
// place. Any failing tile ends the call with its error and the partial answer is dropped. The run
// handle goes to each tile's run.
models::ModelResult<std::vector<float>> run_upscale(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, std::uint32_t width,
                                                    std::uint32_t height, const models::RunHandle& run,
                                                    std::uint32_t tile) {
  const std::size_t pixels = std::size_t{width} * height;
  // Zero pixels need their own test, because an empty input would match 3 × 0. A zero tile would
  // keep the loops from advancing.
  if (pixels == 0 || tile == 0 || input.size() != 3 * pixels) return invalid("upscale input has the wrong size");
  const std::string& output = entry.outputs.at(0);
  const std::size_t out_width = std::size_t{4} * width;
  // Both sides grow by 4, so a plane grows by 16.
  const std::size_t out_plane = 16 * pixels;
  std::vector<float> answer(3 * out_plane);
  // Each tile runs with kUpscaleMargin pixels of its neighbours around it
  // (fewer at the picture's edges), and only its own part of the answer is
  // kept: beyond the model's reach the cut never shows.
  for (std::uint32_t top = 0; top < height; top += tile) {
    for (std::uint32_t left = 0; left < width; left += tile) {
      // Subtracting at most `left` keeps the unsigned value from wrapping at the picture's edge.
      // With width 600, tile 256 and margin 16, the column at left = 256 reads x0 = 240 to x1 =
      // 528, so w = 288.
      const std::uint32_t x0 = left - std::min(left, kUpscaleMargin);
      const std::uint32_t y0 = top - std::min(top, kUpscaleMargin);
      const std::uint32_t x1 = std::min(width, left + tile + kUpscaleMargin);
      const std::uint32_t y1 = std::min(height, top + tile + kUpscaleMargin);
      const std::size_t w = x1 - x0;
      const std::size_t h = y1 - y0;
      std::vector<float> part(3 * w * h);
      for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t y = 0; y < h; ++y) {
          // The source is stepped by the full picture's width and plane size, while `part` is
          // packed at w × h.
          const float* from = input.data() + p * pixels + (y0 + y) * width + x0;
          std::copy(from, from + w, part.begin() + static_cast<std::ptrdiff_t>((p * h + y) * w));
        }
      }
      const std::array<std::int64_t, 4> shape = {1, 3, static_cast<std::int64_t>(h), static_cast<std::int64_t>(w)};
      const models::InputView picture{entry.inputs.at(0), shape, part};
      auto outputs = session.run(std::span(&picture, 1), {output}, &run);
      if (!outputs) return outputs.error();
      // Three planes times 16 gives 48 output values per input pixel of the part, margins
      // included.
      auto values = take_named_output(outputs.value(), output, 48 * w * h);
      if (!values) return values.error();
      // Kept offsets are counted inside the enlarged part, out offsets inside the whole answer. In
      // the example above, kept_x = 4 × 16 = 64 skips the left margin, and 1024 values per row
      // land at out_x = 1024.
      const std::size_t kept_x = std::size_t{4} * (left - x0);
      const std::size_t kept_top = std::size_t{4} * (top - y0);
      const std::size_t out_x = std::size_t{4} * left;
      const std::size_t out_y = std::size_t{4} * top;
      // The last column or row may be narrower than a tile: at left = 512 of width 600, 88 pixels
      // remain and 352 values are kept. The kept parts therefore meet without overlapping and
      // cover the answer once.
      const std::size_t kept_w = std::size_t{4} * (std::min(width, left + tile) - left);
      const std::size_t kept_h = std::size_t{4} * (std::min(height, top + tile) - top);
      for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t y = 0; y < kept_h; ++y) {
          const float* from = values.value().data() + p * 16 * w * h + (kept_top + y) * 4 * w + kept_x;
          std::copy(from, from + kept_w,
                    answer.begin() + static_cast<std::ptrdiff_t>(p * out_plane + (out_y + y) * out_width + out_x));
        }
      }
    }
  }
  return answer;
}

models::ModelResult<std::vector<float>> run_outline(const models::Session& session, const models::ai::Entry& entry,
                                                    std::span<const float> input, ModelFrame padded,
                                                    const models::RunHandle& run) {
  const std::size_t values = std::size_t{padded.width} * padded.height;
  // The zero test is needed because 0 is also a multiple of 16 and an empty input would match it.
  if (values == 0 || padded.width % 16 != 0 || padded.height % 16 != 0 || input.size() != 3 * values) {
    return invalid("Outline input has the wrong size");
  }
  const std::array<std::int64_t, 4> shape = {1, 3, padded.height, padded.width};
  const models::InputView picture{entry.inputs.at(0), shape, input};
  const std::string& output = entry.outputs.at(0);
  auto outputs = session.run(std::span(&picture, 1), {output}, &run);
  if (!outputs) return outputs.error();
  // One value per padded pixel comes back, a single plane, with the padding still included.
  return take_named_output(outputs.value(), output, values);
}

}  // namespace marrowlace::ai
