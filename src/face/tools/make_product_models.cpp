// Makes the product's two face detectors from the fetched short-range
// detector (BlazeFace front, 128 × 128, channels last, its answers in four
// outputs) and checks them against the built-in manifest's pins:
//   make_product_models <short-range source model> <face folder>
//
// blazeface-short-128.onnx: the source model behind a Transpose that takes
// the manifest's channels-first input, with its two score outputs and its
// two regressor outputs each joined into one, under the manifest's names.
//
// blazeface-full-192.onnx: no full-range detector ships in a form we may
// use, so this is the same short-range detector answering in the full-range
// form: its 192 × 192 input is area-averaged to 128 × 128, and each of its
// 896 anchors is moved to the nearest free cell of the 48 × 48 full-range
// grid, its regressors rescaled to 192 pixels and shifted by the distance it
// moved; the 1,408 cells no anchor takes answer a score logit of −100.
// Faces far from the camera, which the real full-range model finds, may be
// missed.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "models/manifests.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace {

using namespace marrowlace::models;
using onnx::Graph;
using onnx::Node;

constexpr std::int64_t kShortSide = 128;
constexpr std::int64_t kFullSide = 192;
constexpr std::int64_t kFullGrid = 48;
constexpr std::int64_t kShortAnchors = 896;
// The source model's tensors.
constexpr const char* kSourceInput = "input:0";
constexpr const char* kScores[] = {"Identity:0", "Identity_1:0"};
constexpr const char* kRegressors[] = {"Identity_2:0", "Identity_3:0"};

struct Centre {
  double x;
  double y;
};

// The centre of full-range grid column or row `index`, as a fraction of the side.
double cell_centre(std::int64_t index) { return (static_cast<double>(index) + 0.5) / static_cast<double>(kFullGrid); }

// The short-range anchors in answer order: a 16-grid with 2 a cell, then an
// 8-grid with 6 a cell.
std::vector<Centre> short_anchor_centres() {
  std::vector<Centre> centres;
  for (const auto& [grid, per_cell] : {std::pair{16, 2}, std::pair{8, 6}}) {
    for (int y = 0; y < grid; ++y) {
      for (int x = 0; x < grid; ++x) {
        for (int k = 0; k < per_cell; ++k) centres.push_back({(x + 0.5) / grid, (y + 0.5) / grid});
      }
    }
  }
  return centres;
}

// The joined outputs of the source model, [1, 896, 16] and [1, 896, 1].
std::vector<Node> joined_outputs(const std::string& regressors, const std::string& scores) {
  return {{"Concat", {kRegressors[0], kRegressors[1]}, {regressors}, {{"axis", 1}}},
          {"Concat", {kScores[0], kScores[1]}, {scores}, {{"axis", 1}}}};
}

Bytes short_range_model(std::span<const std::uint8_t> source, const face::Manifest& manifest) {
  Graph extra;
  extra.nodes = joined_outputs(manifest.outputs.regressors, manifest.outputs.scores);
  extra.inputs.push_back({manifest.input, {std::int64_t{1}, std::int64_t{3}, kShortSide, kShortSide}});
  extra.outputs.push_back({manifest.outputs.regressors, {std::int64_t{1}, kShortAnchors, std::int64_t{16}}});
  extra.outputs.push_back({manifest.outputs.scores, {std::int64_t{1}, kShortAnchors, std::int64_t{1}}});
  const std::vector<Node> front = {
      {"Transpose", {manifest.input}, {kSourceInput}, {{"perm", std::vector<std::int64_t>{0, 2, 3, 1}}}}};
  return onnx::extend_model(source, front, extra);
}

// The 192 × 128 matrix that area-averages a row of 192 pixels into 128.
std::vector<float> area_average() {
  std::vector<float> matrix(kFullSide * kShortSide, 0.0F);
  const double span = static_cast<double>(kFullSide) / kShortSide;
  for (std::int64_t j = 0; j < kShortSide; ++j) {
    const double from = static_cast<double>(j) * span;
    const double to = from + span;
    for (auto i = static_cast<std::int64_t>(from); i < static_cast<std::int64_t>(std::ceil(to)); ++i) {
      const double overlap = std::min(to, static_cast<double>(i + 1)) - std::max(from, static_cast<double>(i));
      matrix[i * kShortSide + j] = static_cast<float>(overlap / span);
    }
  }
  return matrix;
}

Bytes full_range_model(std::span<const std::uint8_t> source, const face::Manifest& manifest) {
  const auto centres = short_anchor_centres();
  const std::int64_t cells = kFullGrid * kFullGrid;
  // Each short-range anchor takes the nearest free cell (ties: the first).
  std::vector<std::int64_t> slots(cells, kShortAnchors);
  std::vector<float> offsets(cells * 16, 0.0F);
  for (std::int64_t a = 0; a < kShortAnchors; ++a) {
    std::int64_t best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::int64_t c = 0; c < cells; ++c) {
      if (slots[c] != kShortAnchors) continue;
      const double dx = cell_centre(c % kFullGrid) - centres[a].x;
      const double dy = cell_centre(c / kFullGrid) - centres[a].y;
      if (dx * dx + dy * dy < best_distance) {
        best_distance = dx * dx + dy * dy;
        best = c;
      }
    }
    slots[best] = a;
    const auto side = static_cast<double>(kFullSide);
    const double shift_x = side * (centres[a].x - cell_centre(best % kFullGrid));
    const double shift_y = side * (centres[a].y - cell_centre(best / kFullGrid));
    for (int k = 0; k < 16; ++k) {
      if (k == 2 || k == 3) continue;  // width and height only scale
      offsets[best * 16 + k] = static_cast<float>(k % 2 == 0 ? shift_x : shift_y);
    }
  }

  Graph extra;
  const float scale = static_cast<float>(kFullSide) / kShortSide;
  extra.initializers = {
      {"area_average", {kFullSide, kShortSide}, area_average()},
      {"regressor_scale", {}, {scale}},
      {"empty_regressors", {1, 1, 16}, std::vector<float>(16, 0.0F)},
      {"empty_score", {1, 1, 1}, {-100.0F}},
      {"cell_offsets", {1, cells, 16}, offsets},
  };
  extra.int64_initializers = {{"cell_anchors", {cells}, slots}};
  extra.nodes = joined_outputs("short_regressors", "short_scores");
  const std::vector<Node> tail = {
      {"Mul", {"short_regressors", "regressor_scale"}, {"scaled_regressors"}, {}},
      {"Concat", {"scaled_regressors", "empty_regressors"}, {"padded_regressors"}, {{"axis", 1}}},
      {"Gather", {"padded_regressors", "cell_anchors"}, {"cell_regressors"}, {{"axis", 1}}},
      {"Add", {"cell_regressors", "cell_offsets"}, {manifest.outputs.regressors}, {}},
      {"Concat", {"short_scores", "empty_score"}, {"padded_scores"}, {{"axis", 1}}},
      {"Gather", {"padded_scores", "cell_anchors"}, {manifest.outputs.scores}, {{"axis", 1}}},
  };
  extra.nodes.insert(extra.nodes.end(), tail.begin(), tail.end());
  extra.inputs.push_back({manifest.input, {std::int64_t{1}, std::int64_t{3}, kFullSide, kFullSide}});
  extra.outputs.push_back({manifest.outputs.regressors, {std::int64_t{1}, cells, std::int64_t{16}}});
  extra.outputs.push_back({manifest.outputs.scores, {std::int64_t{1}, cells, std::int64_t{1}}});
  // Rows then columns averaged: (input × M)ᵀ × M is the picture turned, which
  // the last Transpose turns back while putting the channels last.
  const std::vector<Node> front = {
      {"MatMul", {manifest.input, "area_average"}, {"narrowed"}, {}},
      {"Transpose", {"narrowed"}, {"narrowed_turned"}, {{"perm", std::vector<std::int64_t>{0, 1, 3, 2}}}},
      {"MatMul", {"narrowed_turned", "area_average"}, {"small_turned"}, {}},
      {"Transpose", {"small_turned"}, {kSourceInput}, {{"perm", std::vector<std::int64_t>{0, 3, 2, 1}}}},
  };
  return onnx::extend_model(source, front, extra);
}

bool write_pinned(const std::filesystem::path& file, const Bytes& bytes, const face::ModelEntry& pin) {
  const std::string digest = sha256_hex(bytes);
  if (!digest_matches(digest, pin.sha256)) {
    std::cerr << "make_product_models: " << pin.file << " came out as " << digest << " (" << bytes.size()
              << " bytes), the manifest pins " << pin.sha256 << "\n";
    return false;
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_product_models <short-range source model> <face folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const Bytes source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::cerr << "make_product_models: cannot read " << argv[1] << "\n";
    return 1;
  }
  const auto& manifest = FACE_MANIFEST();
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  try {
    // Both are checked, so that a changed recipe reports both new digests.
    const bool short_written = write_pinned(folder / manifest.models.short_range.file,
                                            short_range_model(source, manifest), manifest.models.short_range);
    const bool full_written = write_pinned(folder / manifest.models.full_range.file, full_range_model(source, manifest),
                                           manifest.models.full_range);
    return short_written && full_written ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "make_product_models: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
}
