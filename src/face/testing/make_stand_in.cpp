// Makes the face-detection stand-ins of the tests-only programs: writes the
// two models into <face folder> and, into <source>, the programs'
// definition of installed_face_models() pinning them.
//   make_stand_in <face folder> <source>
// Each stand-in takes and gives the manifest's tensors with the manifest's
// sizes and anchor layout, and scores an anchor by how bright the picture is
// around it: a bright square a quarter of the input's side on a dark ground
// is one face, its box that square (onnx_writer.h, face_stand_in).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "models/manifests.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace {

using marrowlace::models::Bytes;
using marrowlace::models::face::ModelEntry;

constexpr float kThreshold = 0.5F;
constexpr float kGain = 10.0F;

bool write(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string entry_text(const std::string& file, const Bytes& model, const ModelEntry& pin) {
  return "{\"" + file + "\", \"" + marrowlace::models::sha256_hex(model) + "\", " + std::to_string(pin.input_size) +
         ", " + std::to_string(pin.anchors) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marrowlace::models;
  if (argc != 3) {
    std::cerr << "usage: make_stand_in <face folder> <source>\n";
    return 2;
  }
  const auto& manifest = FACE_MANIFEST();
  const auto& full = manifest.models.full_range;
  const auto& near = manifest.models.short_range;
  const auto full_model = onnx::face_stand_in(static_cast<std::int64_t>(full.input_size), {{4, 1}}, manifest.input,
                                              manifest.outputs.regressors, manifest.outputs.scores, kThreshold, kGain);
  const auto short_model =
      onnx::face_stand_in(static_cast<std::int64_t>(near.input_size), {{8, 2}, {16, 6}}, manifest.input,
                          manifest.outputs.regressors, manifest.outputs.scores, kThreshold, kGain);
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  if (!write(folder / "face-full-stand-in.onnx", full_model) ||
      !write(folder / "face-short-stand-in.onnx", short_model)) {
    return 1;
  }
  std::ofstream source(argv[2]);
  source << "// Made by make_stand_in: the tests-only programs' face detectors.\n"
         << "#include \"face/installed_models.h\"\n\n"
         << "namespace marrowlace::face {\n\n"
         << "const models::face::Models& installed_face_models() {\n"
         << "  static const models::face::Models models{" << entry_text("face-full-stand-in.onnx", full_model, full)
         << ", " << entry_text("face-short-stand-in.onnx", short_model, near) << "};\n"
         << "  return models;\n}\n\n}  // namespace marrowlace::face\n";
  return source ? 0 : 1;
}
