#pragma once
// A small writer of ONNX model files, for stand-in models in tests and test
// builds: the protobuf wire format by hand (varints, length-delimited fields),
// float tensors, nodes with integer and float attributes, one graph, one
// operator set. It writes what ONNX Runtime reads; it is no general encoder.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "models/runtime/pinned_file.h"

namespace marrowlace::models::onnx {

// One protobuf message under construction.
class Message {
 public:
  Message& varint(int field, std::uint64_t value);
  Message& float32(int field, float value);
  Message& bytes(int field, const void* data, std::size_t size);
  Message& text(int field, const std::string& value) { return bytes(field, value.data(), value.size()); }
  Message& message(int field, const Message& inner) { return bytes(field, inner.data_.data(), inner.data_.size()); }
  // Fields already encoded, appended as they are.
  Message& raw(std::span<const std::uint8_t> encoded);
  const Bytes& data() const { return data_; }

 private:
  void tag(int field, int wire_type);
  void raw_varint(std::uint64_t value);
  Bytes data_;
};

// A dimension is fixed (a size) or named (free at run time).
using Dim = std::variant<std::int64_t, std::string>;

struct ValueInfo {
  std::string name;
  std::vector<Dim> shape;  // float tensors only
};

struct FloatInitializer {
  std::string name;
  std::vector<std::int64_t> dims;  // empty: a scalar
  std::vector<float> values;
};

struct Int64Initializer {
  std::string name;
  std::vector<std::int64_t> dims;
  std::vector<std::int64_t> values;
};

struct Attribute {
  std::string name;
  std::variant<std::int64_t, float, std::vector<std::int64_t>> value;
};

struct Node {
  std::string op_type;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<Attribute> attributes;
};

struct Graph {
  std::string name;
  std::vector<Node> nodes;
  std::vector<FloatInitializer> initializers;
  std::vector<Int64Initializer> int64_initializers;
  std::vector<ValueInfo> inputs;
  std::vector<ValueInfo> outputs;
};

// The model file of one graph over the default operator set `opset`.
Bytes write_model(const Graph& graph, std::int64_t opset = 13);

// An existing model file with its graph's inputs and outputs replaced by
// those of `extra`: the `front` nodes (which feed the graph's old input) go
// before the graph's own nodes, the nodes and initializers of `extra` after
// them; everything else of the file is kept as it is. For wrapping a model's
// tensors into another form (a transposed input, joined outputs). Throws
// std::runtime_error for a file it cannot read.
Bytes extend_model(std::span<const std::uint8_t> model, const std::vector<Node>& front, const Graph& extra);

// The background-removal stand-in: for an input [1, 3, S, S] it answers
// [1, 1, S, S] = sigmoid(gain × (mean of the three channels − threshold)).
Bytes subject_stand_in(std::int64_t side, const std::string& input, const std::string& output, float threshold,
                       float gain);

// One anchor layer of a face detector: its stride in input pixels and its
// anchors a cell.
struct FaceAnchorLayer {
  std::int64_t stride;
  std::int64_t per_cell;
};

// A face-detector stand-in of input side S: for an input [1, 3, S, S] each
// anchor's score logit is gain × (m − threshold), m being the mean of the
// three planes averaged over a window of S/4 pixels a side centred on the
// anchor's cell (padding left out), so that a bright square of that side
// scores highest at its centre. Every anchor answers the same box, S/4 a
// side on its centre, and the same six keypoints. The outputs are the
// regressors, 16 values an anchor, and the scores, one an anchor, in anchor
// order (grid rows, columns, the cell's anchors; the layers one after
// another), each as [1, n].
Bytes face_stand_in(std::int64_t side, const std::vector<FaceAnchorLayer>& layers, const std::string& input,
                    const std::string& regressors, const std::string& scores, float threshold, float gain);

// A model whose run time grows with its input: `steps` chained products of
// the square input "x" [n, n] with itself, answered as "y" (for the identity,
// the identity). A large n keeps a run busy long enough to end it midway.
Bytes slow_stand_in(int steps);

}  // namespace marrowlace::models::onnx
