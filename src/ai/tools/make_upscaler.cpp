// Makes the product's upscaler from the fetched x4 model of the npm package
// @upscalerjs/esrgan-slim (a Keras network in the TF.js layers format: its
// model.json and one weights file) and checks it against the built-in
// manifest's pin:
//   make_upscaler <model.json> <weights file> <ai folder>
//
// The network works channels last on 0 … 255; ours takes [1, 3, h, w] on
// 0 … 1 and answers [1, 3, 4h, 4w] on 0 … 1, so the graph is written
// channels first (kernels HWIO → OIHW, concatenations on axis 1) between a
// ×255 and a ÷255. The network ends in a ×4 nearest enlarging and a 3 × 3
// convolution; those two are folded into one 3 × 3 convolution on the small
// picture giving the 16 sub-pixels of each pixel, followed by
// DepthToSpace(4), so that no 48-channel tensor at four times the sides
// (805 MB for a 512² picture) is ever made.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "models/manifests.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace {

using namespace marrowlace::models;
using nlohmann::json;
using onnx::Graph;
using Ints = std::vector<std::int64_t>;

constexpr std::int64_t kScale = 4;

Bytes read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Weight {
  std::vector<std::int64_t> shape;
  std::vector<float> values;
};

// The weights by name, read one after another from the weights file in the
// manifest's order (little-endian 32-bit floats).
std::map<std::string, Weight> read_weights(const json& model, std::span<const std::uint8_t> bytes) {
  std::map<std::string, Weight> weights;
  std::size_t offset = 0;
  for (const json& group : model.at("weightsManifest")) {
    if (group.at("paths").size() != 1) throw std::runtime_error("expected one weights file");
    for (const json& w : group.at("weights")) {
      if (w.at("dtype") != "float32") throw std::runtime_error("weight of another type than float32");
      Weight weight{w.at("shape").get<std::vector<std::int64_t>>(), {}};
      std::size_t count = 1;
      for (const std::int64_t d : weight.shape) count *= static_cast<std::size_t>(d);
      if (offset + count * 4 > bytes.size()) throw std::runtime_error("the weights file is too short");
      weight.values.resize(count);
      std::memcpy(weight.values.data(), bytes.data() + offset, count * 4);
      offset += count * 4;
      weights.emplace(w.at("name").get<std::string>(), std::move(weight));
    }
  }
  if (offset != bytes.size()) throw std::runtime_error("the weights file is longer than its manifest");
  return weights;
}

// A Keras kernel [kh, kw, in, out] as ONNX's [out, in, kh, kw].
std::vector<float> oihw(const Weight& kernel) {
  const auto kh = static_cast<std::size_t>(kernel.shape.at(0)), kw = static_cast<std::size_t>(kernel.shape.at(1));
  const auto in = static_cast<std::size_t>(kernel.shape.at(2)), out = static_cast<std::size_t>(kernel.shape.at(3));
  std::vector<float> to(kernel.values.size());
  for (std::size_t y = 0; y < kh; ++y)
    for (std::size_t x = 0; x < kw; ++x)
      for (std::size_t i = 0; i < in; ++i)
        for (std::size_t o = 0; o < out; ++o)
          to[((o * in + i) * kh + y) * kw + x] = kernel.values[((y * kw + x) * in + i) * out + o];
  return to;
}

// The 3 × 3 convolution after a ×4 nearest enlarging as a 3 × 3 convolution
// on the small picture: output channel (a × 4 + b) × C + c is sub-pixel
// (a, b) of channel c, DepthToSpace's DCR order. Tap (dy, dx) of the large
// kernel at sub-pixel (a, b) reads small pixel ⌊(a + dy) / 4⌋, ⌊(b + dx) / 4⌋.
std::pair<std::vector<float>, std::vector<float>> folded(const Weight& kernel, const Weight& bias) {
  if (kernel.shape != Ints{3, 3, kernel.shape.at(2), kernel.shape.at(3)}) throw std::runtime_error("expected 3 x 3");
  const auto in = static_cast<std::size_t>(kernel.shape[2]), out = static_cast<std::size_t>(kernel.shape[3]);
  const std::vector<float> large = oihw(kernel);
  constexpr std::size_t kSub = kScale * kScale;
  std::vector<float> small(kSub * out * in * 9, 0.0F);
  std::vector<float> biases(kSub * out);
  const auto floor_div = [](int v) { return v < 0 ? -1 : v / static_cast<int>(kScale); };
  for (int a = 0; a < kScale; ++a) {
    for (int b = 0; b < kScale; ++b) {
      for (std::size_t c = 0; c < out; ++c) {
        const std::size_t o = (static_cast<std::size_t>(a * kScale + b)) * out + c;
        biases[o] = bias.values.at(c);
        for (std::size_t i = 0; i < in; ++i) {
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int sy = floor_div(a + dy) + 1, sx = floor_div(b + dx) + 1;
              small[((o * in + i) * 3 + static_cast<std::size_t>(sy)) * 3 + static_cast<std::size_t>(sx)] +=
                  large[((c * in + i) * 3 + static_cast<std::size_t>(dy + 1)) * 3 + static_cast<std::size_t>(dx + 1)];
            }
          }
        }
      }
    }
  }
  return {small, biases};
}

Ints same_pads(const Weight& kernel, const std::string& padding) {
  const std::int64_t ph = padding == "same" ? kernel.shape.at(0) / 2 : 0;
  const std::int64_t pw = padding == "same" ? kernel.shape.at(1) / 2 : 0;
  return {ph, pw, ph, pw};
}

Bytes upscaler(const json& model, const std::map<std::string, Weight>& weights, const ai::Entry& entry) {
  const json& config = model.at("modelTopology").at("model_config").at("config");
  const json& layers = config.at("layers");
  const std::string& input = entry.inputs.at(0);
  const std::string& output = entry.outputs.at(0);
  Graph graph{.name = "esrgan-slim x4"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, std::string("h"), std::string("w")}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{3}, std::string("h4"), std::string("w4")}});
  graph.initializers.push_back({"byte_scale", {}, {255.0F}});
  const auto sources = [](const json& layer) {
    std::vector<std::string> names;
    for (const json& node : layer.at("inbound_nodes"))
      for (const json& inbound : node) names.push_back(inbound.at(0).get<std::string>());
    return names;
  };
  const std::string last = config.at("output_layers").at(0).at(0).get<std::string>();
  // The UpSampling2D waiting for its convolution, and its own input.
  std::string enlarged, enlarged_source;
  for (const json& layer : layers) {
    const std::string kind = layer.at("class_name");
    const std::string name = layer.at("name");
    const json& c = layer.at("config");
    auto from = sources(layer);
    if (kind == "InputLayer") {
      graph.nodes.push_back({"Mul", {input, "byte_scale"}, {name}, {}});
    } else if (kind == "Conv2D") {
      if (c.at("activation") != "linear" || c.at("strides") != json{1, 1} || c.at("dilation_rate") != json{1, 1} ||
          from.size() != 1) {
        throw std::runtime_error(name + ": an unexpected convolution");
      }
      const Weight& kernel = weights.at(name + "/kernel");
      const Weight& bias = weights.at(name + "/bias");
      if (from[0] == enlarged) {
        if (name != last || c.at("padding") != "same") throw std::runtime_error(name + ": cannot fold the enlarging");
        auto [small, biases] = folded(kernel, bias);
        const auto outputs = static_cast<std::int64_t>(biases.size());
        graph.initializers.push_back({name + "/kernel", {outputs, kernel.shape[2], 3, 3}, std::move(small)});
        graph.initializers.push_back({name + "/bias", {outputs}, std::move(biases)});
        graph.nodes.push_back({"Conv",
                               {enlarged_source, name + "/kernel", name + "/bias"},
                               {name + "/sub_pixels"},
                               {{"pads", Ints{1, 1, 1, 1}}}});
        graph.nodes.push_back({"DepthToSpace", {name + "/sub_pixels"}, {name}, {{"blocksize", kScale}}});
        enlarged.clear();
      } else {
        graph.initializers.push_back(
            {name + "/kernel", {kernel.shape[3], kernel.shape[2], kernel.shape[0], kernel.shape[1]}, oihw(kernel)});
        graph.initializers.push_back({name + "/bias", {kernel.shape[3]}, bias.values});
        graph.nodes.push_back({"Conv",
                               {from[0], name + "/kernel", name + "/bias"},
                               {name},
                               {{"pads", same_pads(kernel, c.at("padding"))}}});
      }
    } else if (kind == "Activation" && c.at("activation") == "relu") {
      graph.nodes.push_back({"Relu", from, {name}, {}});
    } else if (kind == "Concatenate" && c.at("axis") == 3) {
      graph.nodes.push_back({"Concat", from, {name}, {{"axis", std::int64_t{1}}}});
    } else if (kind == "Add" && from.size() == 2) {
      graph.nodes.push_back({"Add", from, {name}, {}});
    } else if (kind == "UpSampling2D" && c.at("size") == json{kScale, kScale} && c.at("interpolation") == "nearest") {
      if (from.size() != 1) throw std::runtime_error(name + ": an enlarging of several inputs");
      enlarged = name;
      enlarged_source = from[0];
    } else {
      std::string message = name;
      message += ": a layer of kind ";
      message += kind;
      message += " is not converted";
      throw std::runtime_error(message);
    }
  }
  if (!enlarged.empty()) throw std::runtime_error("the enlarging is not followed by its convolution");
  graph.nodes.push_back({"Div", {last, "byte_scale"}, {output}, {}});
  return onnx::write_model(graph);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_upscaler <model.json> <weights file> <ai folder>\n";
    return 2;
  }
  try {
    const Bytes text = read_all(argv[1]);
    const json model = json::parse(text.begin(), text.end());
    const Bytes weight_bytes = read_all(argv[2]);
    const ai::Entry& pin = AI_MANIFEST().models.upscale;
    const Bytes bytes = upscaler(model, read_weights(model, weight_bytes), pin);
    const std::string digest = sha256_hex(bytes);
    if (!digest_matches(digest, pin.sha256)) {
      std::cerr << "make_upscaler: " << pin.file << " came out as " << digest << " (" << bytes.size()
                << " bytes), the manifest pins " << pin.sha256 << "\n";
      return 1;
    }
    const std::filesystem::path folder = argv[3];
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / pin.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "make_upscaler: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
}
