/*
 * Builds small ONNX graphs that take the place of the real models, each computing something simple
 * enough to predict by hand. Every function declares the graph's inputs and outputs under the
 * caller's tensor names, adds constants and nodes, and returns the model as bytes from
 * write_model. Nodes are joined only by the names of their tensors, so a renamed constant or
 * result has to change wherever it is read. The encoder and decoder belong together: the decoder
 * compares values of the encoder's channel 0, on a grid of 64 × 64 cells of 16 pixels.
 */
#include "ai/testing/stand_ins.h"

namespace marrowlace::ai::testing {

using models::onnx::Graph;
using Ints = std::vector<std::int64_t>;

models::Bytes select_encoder_stand_in(const std::string& input, const std::string& output) {
  Graph graph{.name = "select encoder stand-in"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, std::int64_t{1024}, std::int64_t{1024}}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{256}, std::int64_t{64}, std::int64_t{64}}});
  // One row of three plane weights for each output channel, so weight (k, c) is at k × 3 + c. Row
  // 0 gets a third for each plane.
  std::vector<float> weights(std::size_t{256} * 3, 0.0F);
  for (std::size_t c = 0; c < 3; ++c) weights[c] = 1.0F / 3.0F;
  // The other channels each carry half of one plane, taking turns: channel 1 has plane 1, channel
  // 2 plane 2, channel 3 plane 0.
  for (std::size_t k = 1; k < 256; ++k) weights[k * 3 + k % 3] = 0.5F;
  graph.initializers.push_back({"weights", {256, 3, 1, 1}, weights});
  graph.initializers.push_back({"bias", {256}, std::vector<float>(256, 0.0F)});
  // Stride and kernel are equal, so the patches do not overlap: cell (row, column) averages the 16
  // × 16 pixels that start at (16 × row, 16 × column), and 1024 ÷ 16 gives 64 cells a side.
  graph.nodes.push_back(
      {"AveragePool", {input}, {"pooled"}, {{"kernel_shape", Ints{16, 16}}, {"strides", Ints{16, 16}}}});
  graph.nodes.push_back({"Conv", {"pooled", "weights", "bias"}, {output}, {}});
  return models::onnx::write_model(graph);
}

// Works on inputs 0, 1 and 5 only. Prompt entries after the first do not change the mask, and for
// a box without points the first entry is the box's top-left corner.
models::Bytes select_decoder_stand_in(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs,
                                      float near, float score) {
  const std::string& embedding = inputs.at(0);
  const std::string& coords = inputs.at(1);
  const std::string& size = inputs.at(5);
  Graph graph{.name = "select decoder stand-in"};
  graph.inputs.push_back({embedding, {std::int64_t{1}, std::int64_t{256}, std::int64_t{64}, std::int64_t{64}}});
  graph.inputs.push_back({coords, {std::int64_t{1}, std::string("n"), std::int64_t{2}}});
  // This input and the next two are declared so that the graph accepts the same set of inputs as
  // the manifest's decoder; no node reads them.
  graph.inputs.push_back({inputs.at(2), {std::int64_t{1}, std::string("n")}});
  graph.inputs.push_back({inputs.at(3), {std::int64_t{1}, std::int64_t{1}, std::int64_t{256}, std::int64_t{256}}});
  graph.inputs.push_back({inputs.at(4), {std::int64_t{1}}});
  graph.inputs.push_back({size, {std::int64_t{2}}});
  graph.outputs.push_back({outputs.at(0), {std::int64_t{1}, std::int64_t{1}, std::string("h"), std::string("w")}});
  graph.outputs.push_back({outputs.at(1), {std::int64_t{1}, std::int64_t{1}}});
  graph.outputs.push_back({outputs.at(2), {std::int64_t{1}, std::int64_t{1}, std::string("ch"), std::string("cw")}});
  graph.int64_initializers = {{"zero", {1}, {0}},         {"one", {1}, {1}},     {"zeros2", {2}, {0, 0}},
                              {"axes23", {2}, {2, 3}},    {"flat", {1}, {-1}},   {"pair", {1}, {2}},
                              {"row_step", {2}, {1, 64}}, {"ones2", {2}, {1, 1}}};
  // Empty dimensions make a scalar, which Clip requires for its limits and which broadcasts
  // against any shape in the other nodes.
  graph.initializers = {{"cell", {}, {16.0F}},     {"last_cell", {}, {63.0F}}, {"nothing", {}, {0.0F}},
                        {"side", {}, {1024.0F}},   {"half", {}, {0.5F}},       {"near", {}, {near}},
                        {"score", {1, 1}, {score}}};
  auto& n = graph.nodes;
  // c₀: channel 0 under the first point, whose cell is its model-frame
  // position ÷ 16, at row × 64 + column of the channel.
  n.push_back({"Slice", {embedding, "zero", "one", "one"}, {"channel0"}, {}});
  // Slice takes starts, ends and axes in that order: entries 0 up to 1 of axis 1, which is the
  // first point, shape [1, 1, 2].
  n.push_back({"Slice", {coords, "zero", "one", "one"}, {"first"}, {}});
  n.push_back({"Reshape", {"first", "pair"}, {"xy"}, {}});
  n.push_back({"Div", {"xy", "cell"}, {"xy_cells"}, {}});
  n.push_back({"Floor", {"xy_cells"}, {"xy_floor"}, {}});
  // A point on the right or bottom edge has coordinate 1024, and 1024 ÷ 16 = 64 is one past the
  // last cell. Without the limit of 63 the index would move to the next row or leave the channel.
  n.push_back({"Clip", {"xy_floor", "nothing", "last_cell"}, {"xy_clipped"}, {}});
  // Gather needs integer indices, and `row_step` holds 64-bit integers, so the cells are cast
  // before the multiplication.
  n.push_back({"Cast", {"xy_clipped"}, {"xy_index"}, {{"to", std::int64_t{7}}}});
  n.push_back({"Mul", {"xy_index", "row_step"}, {"xy_parts"}, {}});
  // For the point (512, 300) the cells are 32 and 18, so the index is 32 × 1 + 18 × 64 = 1184.
  n.push_back({"ReduceSum", {"xy_parts", "zero"}, {"index"}, {{"keepdims", std::int64_t{1}}}});
  n.push_back({"Reshape", {"channel0", "flat"}, {"channel0_flat"}, {}});
  n.push_back({"Gather", {"channel0_flat", "index"}, {"picked"}, {{"axis", std::int64_t{0}}}});
  n.push_back({"Sub", {"channel0", "picked"}, {"difference"}, {}});
  n.push_back({"Abs", {"difference"}, {"distance"}, {}});
  // Positive where the distance is below `near`: with 0.3, a distance of 0.1 gives 0.2 and is
  // inside, 0.5 gives −0.2 and is outside.
  n.push_back({"Sub", {"near", "distance"}, {"logits64"}, {}});
  // Only the cells of the model frame: ⌈⌊side × 1024 ÷ longest + 0.5⌋ ÷ 16⌉.
  n.push_back({"ReduceMax", {size}, {"longest"}, {{"keepdims", std::int64_t{1}}}});
  n.push_back({"Div", {"side", "longest"}, {"scale"}, {}});
  n.push_back({"Mul", {size, "scale"}, {"frame_scaled"}, {}});
  n.push_back({"Add", {"frame_scaled", "half"}, {"frame_rounding"}, {}});
  n.push_back({"Floor", {"frame_rounding"}, {"frame"}, {}});
  n.push_back({"Div", {"frame", "cell"}, {"frame_cells"}, {}});
  n.push_back({"Ceil", {"frame_cells"}, {"frame_cells_up"}, {}});
  n.push_back({"Cast", {"frame_cells_up"}, {"frame_ends"}, {{"to", std::int64_t{7}}}});
  n.push_back({"Slice", {"logits64", "zeros2", "frame_ends", "axes23"}, {outputs.at(2)}, {}});
  // Enlarged to the picture's own size.
  n.push_back({"Cast", {size}, {"size_index"}, {{"to", std::int64_t{7}}}});
  // Resize wants a size for each axis, so the two leading axes get 1 before height and width.
  n.push_back({"Concat", {"ones2", "size_index"}, {"sizes"}, {{"axis", std::int64_t{0}}}});
  n.push_back({"Resize", {outputs.at(2), "", "", "sizes"}, {outputs.at(0)}, {}});
  n.push_back({"Identity", {"score"}, {outputs.at(1)}, {}});
  return models::onnx::write_model(graph);
}

// Takes picture values from 0 to 1 and answers from 0 to 255, the ranges that prepare_remove_input
// and composite_removal work with. The one-plane mask broadcasts over the three colour planes.
models::Bytes remove_stand_in(const std::vector<std::string>& inputs, const std::string& output) {
  const std::string& image = inputs.at(0);
  const std::string& mask = inputs.at(1);
  Graph graph{.name = "removal stand-in"};
  graph.inputs.push_back({image, {std::int64_t{1}, std::int64_t{3}, std::int64_t{512}, std::int64_t{512}}});
  graph.inputs.push_back({mask, {std::int64_t{1}, std::int64_t{1}, std::int64_t{512}, std::int64_t{512}}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{3}, std::int64_t{512}, std::int64_t{512}}});
  graph.initializers = {{"one", {}, {1.0F}}, {"scale", {}, {255.0F}}};
  auto& n = graph.nodes;
  n.push_back({"Sub", {"one", mask}, {"unmarked"}, {}});
  n.push_back({"Mul", {image, "unmarked"}, {"kept"}, {}});
  // Padding of 2 on each side keeps the size: 512 + 4 − 5 + 1 = 512. By default AveragePool leaves
  // padding out of its average, so the borders do not darken.
  n.push_back({"AveragePool",
               {image},
               {"blurred"},
               {{"kernel_shape", Ints{5, 5}}, {"pads", Ints{2, 2, 2, 2}}, {"strides", Ints{1, 1}}}});
  n.push_back({"Mul", {"blurred", mask}, {"filled"}, {}});
  n.push_back({"Add", {"kept", "filled"}, {"mixed"}, {}});
  n.push_back({"Mul", {"mixed", "scale"}, {output}, {}});
  return models::onnx::write_model(graph);
}

models::Bytes upscale_stand_in(const std::string& input, const std::string& output) {
  Graph graph{.name = "upscale stand-in"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, std::string("h"), std::string("w")}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{3}, std::string("h4"), std::string("w4")}});
  // One factor for each axis: batch and planes stay, height and width grow fourfold, so each plane
  // has the 16 values per pixel that finish_upscale checks for.
  graph.initializers = {{"scales", {4}, {1.0F, 1.0F, 4.0F, 4.0F}}};
  graph.nodes.push_back({"Resize", {input, "", "scales"}, {output}, {}});
  return models::onnx::write_model(graph);
}

models::Bytes outline_stand_in(const std::string& input, const std::string& output) {
  Graph graph{.name = "outline stand-in"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, std::string("h"), std::string("w")}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{1}, std::string("h"), std::string("w")}});
  // Output channel 0 the horizontal Sobel kernel on each plane, channel 1
  // the vertical one.
  constexpr float kSobel[9] = {-1, 0, 1, -2, 0, 2, -1, 0, 1};
  std::vector<float> kernels(std::size_t{2} * 3 * 9);
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t k = 0; k < 9; ++k) {
      kernels[c * 9 + k] = kSobel[k] / 192.0F;
      // The same kernel transposed: the value at row 0, column 2 (k = 2) goes to row 2, column 0,
      // which is place 6.
      kernels[(3 + c) * 9 + (k % 3) * 3 + k / 3] = kSobel[k] / 192.0F;
    }
  }
  graph.initializers = {{"sobel", {2, 3, 3, 3}, kernels}, {"offset", {}, {4.0F}}};
  graph.int64_initializers = {{"channels", {1}, {1}}};
  auto& n = graph.nodes;
  // The convolution adds the three planes, so Abs acts on one sum for each direction. A step of
  // 255 in all planes gives 4 × 255 ÷ 192 × 3 ≈ 15.9, and less 4 that is close to 1 after the
  // sigmoid. Padding of 1 keeps height and width.
  n.push_back({"Conv", {input, "sobel"}, {"gradients"}, {{"pads", Ints{1, 1, 1, 1}}}});
  n.push_back({"Abs", {"gradients"}, {"strengths"}, {}});
  n.push_back({"ReduceSum", {"strengths", "channels"}, {"strength"}, {{"keepdims", std::int64_t{1}}}});
  n.push_back({"Sub", {"strength", "offset"}, {"logit"}, {}});
  n.push_back({"Sigmoid", {"logit"}, {output}, {}});
  return models::onnx::write_model(graph);
}

}  // namespace marrowlace::ai::testing
