#include "models/runtime/onnx_writer.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace marrowlace::models::onnx {
namespace {

constexpr int kVarint = 0;
constexpr int kLengthDelimited = 2;
constexpr int kFixed32 = 5;

// Field numbers of onnx.proto.
namespace model_field {
constexpr int ir_version = 1;
constexpr int producer_name = 2;
constexpr int graph = 7;
constexpr int opset_import = 8;
}  // namespace model_field
namespace graph_field {
constexpr int node = 1;
constexpr int name = 2;
constexpr int initializer = 5;
constexpr int input = 11;
constexpr int output = 12;
}  // namespace graph_field
namespace node_field {
constexpr int input = 1;
constexpr int output = 2;
constexpr int op_type = 4;
constexpr int attribute = 5;
}  // namespace node_field
namespace attribute_field {
constexpr int name = 1;
constexpr int f = 2;
constexpr int i = 3;
constexpr int ints = 8;
constexpr int type = 20;
}  // namespace attribute_field
namespace tensor_field {
constexpr int dims = 1;
constexpr int data_type = 2;
constexpr int name = 8;
constexpr int raw_data = 9;
}  // namespace tensor_field

constexpr std::uint64_t kFloatType = 1;  // TensorProto.DataType FLOAT
constexpr std::uint64_t kInt64Type = 7;  // TensorProto.DataType INT64
// Attribute kinds have a numbering of their own: 7 is INT64 for a tensor but a list of integers
// for an attribute.
constexpr std::uint64_t kAttributeFloat = 1;
constexpr std::uint64_t kAttributeInt = 2;
constexpr std::uint64_t kAttributeInts = 7;
// IR version 8 goes with the operator sets this writer uses (13 to 17).
constexpr std::uint64_t kIrVersion = 8;

Message value_info(const ValueInfo& info) {
  // Built from the inside out, with one message for each dimension: the shape [1, n] gives 08 01
  // for the size and 12 01 6E for the name. Without dimensions an empty shape is still written,
  // which says scalar, not unknown rank.
  Message shape;
  for (const Dim& dim : info.shape) {
    Message d;
    if (const auto* size = std::get_if<std::int64_t>(&dim)) {
      d.varint(1, static_cast<std::uint64_t>(*size));  // dim_value
    } else {
      d.text(2, std::get<std::string>(dim));  // dim_param
    }
    shape.message(1, d);
  }
  Message tensor_type;
  tensor_type.varint(1, kFloatType).message(2, shape);  // elem_type, shape
  Message type;
  type.message(1, tensor_type);  // TypeProto.tensor_type
  Message out;
  out.text(1, info.name).message(2, type);
  return out;
}

Message initializer(const FloatInitializer& tensor) {
  Message out;
  // One tagged number for each dimension, in order. Their product must equal the number of values:
  // dims {32, 1, 1, 1} go with 32 floats.
  for (const std::int64_t dim : tensor.dims) out.varint(tensor_field::dims, static_cast<std::uint64_t>(dim));
  out.varint(tensor_field::data_type, kFloatType).text(tensor_field::name, tensor.name);
  // raw_data holds the values little-endian, as this machine stores them.
  static_assert(std::endian::native == std::endian::little);
  out.bytes(tensor_field::raw_data, tensor.values.data(), tensor.values.size() * sizeof(float));
  return out;
}

Message int64_initializer(const Int64Initializer& tensor) {
  Message out;
  for (const std::int64_t dim : tensor.dims) out.varint(tensor_field::dims, static_cast<std::uint64_t>(dim));
  out.varint(tensor_field::data_type, kInt64Type).text(tensor_field::name, tensor.name);
  out.bytes(tensor_field::raw_data, tensor.values.data(), tensor.values.size() * sizeof(std::int64_t));
  return out;
}

// One field of a protobuf message as it lies in the bytes: its number and
// wire type, and the whole encoding (tag included).
struct RawField {
  int number;
  // A view into the bytes given to read_fields, which must outlive it.
  std::span<const std::uint8_t> whole;
};

// Takes seven bits a byte, lowest group first, up to a byte without the top bit: AC 02 gives 0x2C
// + (2 << 7) = 300. `at` ends just past the number. Ten bytes are the most a 64-bit value needs,
// so a longer one is refused.
std::uint64_t read_varint(std::span<const std::uint8_t> bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= bytes.size()) throw std::runtime_error("the model file ends inside a number");
    const std::uint8_t byte = bytes[at++];
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
  throw std::runtime_error("the model file holds a number too long");
}

std::vector<RawField> read_fields(std::span<const std::uint8_t> bytes) {
  std::vector<RawField> fields;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t start = at;
    const std::uint64_t tag = read_varint(bytes, at);
    switch (tag & 7) {
      case kVarint:
        read_varint(bytes, at);
        break;
      case kLengthDelimited: {
        const std::uint64_t size = read_varint(bytes, at);
        // `at` is within the bytes here, so the subtraction cannot wrap, whereas at + size could
        // overflow for a huge size.
        if (size > bytes.size() - at) throw std::runtime_error("the model file ends inside a field");
        at += size;
        break;
      }
      case kFixed32:
        at += 4;
        break;
      case 1:  // fixed 64 bits
        at += 8;
        break;
      default:
        throw std::runtime_error("the model file holds an unknown field type");
    }
    // The fixed-width cases step on unchecked, so this must come before subspan, which may not
    // reach past the end.
    if (at > bytes.size()) throw std::runtime_error("the model file ends inside a field");
    fields.push_back({static_cast<int>(tag >> 3), bytes.subspan(start, at - start)});
  }
  return fields;
}

// The payload of a length-delimited field.
std::span<const std::uint8_t> payload(const RawField& field) {
  std::size_t at = 0;
  read_varint(field.whole, at);
  read_varint(field.whole, at);
  return field.whole.subspan(at);
}

// Each kind of value has its own field, and the type field tells a reader which one to look at, so
// the two must agree. An empty list leaves just name and type.
Message attribute(const Attribute& attr) {
  Message out;
  out.text(attribute_field::name, attr.name);
  if (const auto* i = std::get_if<std::int64_t>(&attr.value)) {
    out.varint(attribute_field::i, static_cast<std::uint64_t>(*i)).varint(attribute_field::type, kAttributeInt);
  } else if (const auto* f = std::get_if<float>(&attr.value)) {
    out.float32(attribute_field::f, *f).varint(attribute_field::type, kAttributeFloat);
  } else {
    for (const std::int64_t v : std::get<std::vector<std::int64_t>>(attr.value)) {
      out.varint(attribute_field::ints, static_cast<std::uint64_t>(v));
    }
    out.varint(attribute_field::type, kAttributeInts);
  }
  return out;
}

Message node(const Node& n) {
  Message out;
  for (const auto& name : n.inputs) out.text(node_field::input, name);
  for (const auto& name : n.outputs) out.text(node_field::output, name);
  out.text(node_field::op_type, n.op_type);
  for (const auto& attr : n.attributes) out.message(node_field::attribute, attribute(attr));
  return out;
}

}  // namespace

// Field 7 with wire type 2 gives 0x3A, one byte; from field 16 on a tag takes two, as field 20's
// A0 01.
void Message::tag(int field, int wire_type) {
  raw_varint((static_cast<std::uint64_t>(field) << 3) | static_cast<std::uint64_t>(wire_type));
}

// The top bit marks that more bytes follow: 300 becomes AC 02. Zero still writes one byte, and a
// negative number cast to unsigned takes ten.
void Message::raw_varint(std::uint64_t value) {
  while (value >= 0x80) {
    data_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  data_.push_back(static_cast<std::uint8_t>(value));
}

Message& Message::varint(int field, std::uint64_t value) {
  tag(field, kVarint);
  raw_varint(value);
  return *this;
}

Message& Message::float32(int field, float value) {
  tag(field, kFixed32);
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<std::uint8_t>(bits >> shift));
  return *this;
}

Message& Message::bytes(int field, const void* data, std::size_t size) {
  tag(field, kLengthDelimited);
  // The length goes first, so the content must be complete by now; it is copied, and later changes
  // to an inner Message have no effect here.
  raw_varint(size);
  const auto* first = static_cast<const std::uint8_t*>(data);
  data_.insert(data_.end(), first, first + size);
  return *this;
}

Message& Message::raw(std::span<const std::uint8_t> encoded) {
  data_.insert(data_.end(), encoded.begin(), encoded.end());
  return *this;
}

// The file's operator sets are copied along with its other top-level fields, so the nodes of
// `front` and `extra` must be valid in those sets. They connect through the tensor names of the
// old graph and must not define one of these again.
Bytes extend_model(std::span<const std::uint8_t> model, const std::vector<Node>& front, const Graph& extra) {
  Message out;
  bool found = false;
  for (const RawField& field : read_fields(model)) {
    if (field.number != model_field::graph) {
      out.raw(field.whole);
      continue;
    }
    found = true;
    Message g;
    for (const auto& n : front) g.message(graph_field::node, node(n));
    for (const RawField& inner : read_fields(payload(field))) {
      // Dropping an old output removes its declaration only; its node still produces the tensor,
      // which `extra` can read. The old input's name must be produced by `front` or declared again
      // by `extra`.
      if (inner.number != graph_field::input && inner.number != graph_field::output) g.raw(inner.whole);
    }
    for (const auto& n : extra.nodes) g.message(graph_field::node, node(n));
    for (const auto& t : extra.initializers) g.message(graph_field::initializer, initializer(t));
    for (const auto& t : extra.int64_initializers) g.message(graph_field::initializer, int64_initializer(t));
    for (const auto& v : extra.inputs) g.message(graph_field::input, value_info(v));
    for (const auto& v : extra.outputs) g.message(graph_field::output, value_info(v));
    out.message(model_field::graph, g);
  }
  if (!found) throw std::runtime_error("the model file holds no graph");
  return out.data();
}

Bytes write_model(const Graph& graph, std::int64_t opset) {
  Message g;
  for (const auto& n : graph.nodes) g.message(graph_field::node, node(n));
  g.text(graph_field::name, graph.name);
  for (const auto& t : graph.initializers) g.message(graph_field::initializer, initializer(t));
  for (const auto& t : graph.int64_initializers) g.message(graph_field::initializer, int64_initializer(t));
  for (const auto& v : graph.inputs) g.message(graph_field::input, value_info(v));
  for (const auto& v : graph.outputs) g.message(graph_field::output, value_info(v));
  Message opset_id;
  // The version settles how operators are read: ReduceMean takes its axes as an attribute up to
  // set 17, but as an input from 18, so the builders below depend on the default 13.
  opset_id.text(1, "").varint(2, static_cast<std::uint64_t>(opset));  // domain, version
  Message model;
  model.varint(model_field::ir_version, kIrVersion)
      .text(model_field::producer_name, "marrowlace stand-in")
      .message(model_field::graph, g)
      .message(model_field::opset_import, opset_id);
  return model.data();
}

Bytes subject_stand_in(std::int64_t side, const std::string& input, const std::string& output, float threshold,
                       float gain) {
  Graph graph{.name = "subject stand-in"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, side, side}});
  graph.outputs.push_back({output, {std::int64_t{1}, std::int64_t{1}, side, side}});
  graph.initializers.push_back({"threshold", {}, {threshold}});
  graph.initializers.push_back({"gain", {}, {gain}});
  // Averaging over axis 1 and keeping it turns [1, 3, S, S] into [1, 1, S, S]. With threshold 0.5
  // and gain 20, a mean of 0.75 then gives the logit 5 and an answer of about 0.993.
  graph.nodes.push_back({"ReduceMean", {input}, {"mean"}, {{"axes", std::vector<std::int64_t>{1}}, {"keepdims", 1}}});
  graph.nodes.push_back({"Sub", {"mean", "threshold"}, {"centred"}, {}});
  graph.nodes.push_back({"Mul", {"centred", "gain"}, {"logit"}, {}});
  graph.nodes.push_back({"Sigmoid", {"logit"}, {output}, {}});
  return write_model(graph);
}

namespace {

std::vector<float> face_stand_in_regressors(float box) {
  // Eyes, nose, mouth and the two ear points, as offsets from the centre.
  const float e = box / 6;
  // Centre offset, width and height, then six x, y pairs. For a box of 24, e is 4: eyes at (-4,
  // -4) and (4, -4), ears at (-8, 0) and (8, 0).
  return {0, 0, box, box, -e, -e, e, -e, 0, 0, 0, e, -2 * e, 0, 2 * e, 0};
}

}  // namespace

Bytes face_stand_in(std::int64_t side, const std::vector<FaceAnchorLayer>& layers, const std::string& input,
                    const std::string& regressors, const std::string& scores, float threshold, float gain) {
  Graph graph{.name = "face stand-in"};
  graph.inputs.push_back({input, {std::int64_t{1}, std::int64_t{3}, side, side}});
  graph.nodes.push_back({"ReduceMean", {input}, {"mean"}, {{"axes", std::vector<std::int64_t>{1}}, {"keepdims", 1}}});
  const std::int64_t window = side / 4;
  const auto constant_box = face_stand_in_regressors(static_cast<float>(window));
  std::int64_t anchors = 0;
  std::vector<std::string> regressor_parts;
  std::vector<std::string> score_parts;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const auto [stride, per_cell] = layers[i];
    const std::int64_t grid = side / stride;
    // Side 128, stride 8 and 2 anchors a cell give a grid of 16 and 512 anchors. The sum over the
    // layers sizes the declared outputs.
    anchors += grid * grid * per_cell;
    const std::string n = std::to_string(i);
    // Both pads of an axis add up to window - stride, so the pool answers side / stride cells,
    // each window centred on its cell. With side 128, window 32 and stride 8 they are 12 and 12,
    // and (128 + 24 - 32) / 8 + 1 = 16. The stride must not exceed the window, or pads turn
    // negative.
    const std::int64_t pad = (window - stride) / 2;
    graph.nodes.push_back(
        {"AveragePool",
         {"mean"},
         {"pooled" + n},
         {{"kernel_shape", std::vector<std::int64_t>{window, window}},
          {"strides", std::vector<std::int64_t>{stride, stride}},
          {"pads", std::vector<std::int64_t>{pad, pad, window - stride - pad, window - stride - pad}}}});
    // Regressors: zero weights and the constant box as the bias.
    std::vector<float> bias;
    // Conv adds one bias to each output channel, so the 16 values are repeated for each anchor of
    // a cell.
    for (std::int64_t a = 0; a < per_cell; ++a) bias.insert(bias.end(), constant_box.begin(), constant_box.end());
    graph.initializers.push_back({"box_weight" + n, {16 * per_cell, 1, 1, 1}, std::vector<float>(16 * per_cell, 0.0F)});
    graph.initializers.push_back({"box_bias" + n, {16 * per_cell}, bias});
    // Together with the bias below this gives gain × m - gain × threshold: 20 × 0.75 - 10 = 5 for
    // a threshold of 0.5.
    graph.initializers.push_back({"score_weight" + n, {per_cell, 1, 1, 1}, std::vector<float>(per_cell, gain)});
    graph.initializers.push_back({"score_bias" + n, {per_cell}, std::vector<float>(per_cell, -gain * threshold)});
    graph.nodes.push_back({"Conv", {"pooled" + n, "box_weight" + n, "box_bias" + n}, {"boxes" + n}, {}});
    graph.nodes.push_back({"Conv", {"pooled" + n, "score_weight" + n, "score_bias" + n}, {"logits" + n}, {}});
    // Channels last puts each cell's anchors, value by value, in anchor order.
    for (const std::string part : {"boxes", "logits"}) {
      std::string last = part;
      last.append("_last").append(n);
      std::string flat = part;
      flat.append("_flat").append(n);
      graph.nodes.push_back({"Transpose", {part + n}, {last}, {{"perm", std::vector<std::int64_t>{0, 2, 3, 1}}}});
      graph.nodes.push_back({"Flatten", {last}, {flat}, {{"axis", 1}}});
    }
    regressor_parts.push_back("boxes_flat" + n);
    score_parts.push_back("logits_flat" + n);
  }
  // Both lists follow the order of the layers, so score k belongs to the 16 regressors that start
  // at 16 × k.
  graph.nodes.push_back({"Concat", regressor_parts, {regressors}, {{"axis", 1}}});
  graph.nodes.push_back({"Concat", score_parts, {scores}, {{"axis", 1}}});
  graph.outputs.push_back({regressors, {std::int64_t{1}, 16 * anchors}});
  graph.outputs.push_back({scores, {std::int64_t{1}, anchors}});
  return write_model(graph);
}

Bytes slow_stand_in(int steps) {
  Graph graph{.name = "slow stand-in"};
  graph.inputs.push_back({"x", {std::string("n"), std::string("n")}});
  graph.outputs.push_back({"y", {std::string("n"), std::string("n")}});
  std::string previous = "x";
  for (int step = 1; step <= steps; ++step) {
    // The last step must write the declared output, so `steps` has to be at least 1. Three steps
    // give p1 = x·x, p2 = p1·x and y = p2·x, the fourth power.
    const std::string next = step == steps ? "y" : "p" + std::to_string(step);
    graph.nodes.push_back({"MatMul", {previous, "x"}, {next}, {}});
    previous = next;
  }
  return write_model(graph);
}

}  // namespace marrowlace::models::onnx
