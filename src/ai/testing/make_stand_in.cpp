// Makes the AI tools' stand-ins for the tests-only program: writes the
// selection encoder and decoder, the outline, upscaling and removal models
// into <ai folder> and, into <source>, the program's definition of
// installed_ai_models(): the built-in manifest with those pins in place of
// the product's.
//   make_stand_in <ai folder> <source>
// The decoder selects the pixels whose embedding cell is near in channel 0
// (the mean of the three planes) to the cell under the first point.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ai/testing/stand_ins.h"
#include "models/manifests.h"
#include "models/runtime/pinned_file.h"

namespace {

// One stand-in: its file name, the manifest entry it replaces and its bytes.
struct StandIn {
  const char* file;
  const char* entry;
  marrowlace::models::Bytes bytes;
};

void write(const std::filesystem::path& path, const marrowlace::models::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marrowlace;
  if (argc != 3) {
    std::cerr << "usage: make_stand_in <ai folder> <source>\n";
    return 2;
  }
  const auto& pins = models::AI_MANIFEST().models;
  const StandIn stand_ins[] = {
      {"select-encoder-stand-in.onnx", "select_encoder",
       ai::testing::select_encoder_stand_in(pins.select_encoder.inputs.at(0), pins.select_encoder.outputs.at(0))},
      {"select-decoder-stand-in.onnx", "select_decoder",
       ai::testing::select_decoder_stand_in(pins.select_decoder.inputs, pins.select_decoder.outputs, 1.0F, 0.875F)},
      {"outline-stand-in.onnx", "outline",
       ai::testing::outline_stand_in(pins.outline.inputs.at(0), pins.outline.outputs.at(0))},
      {"upscale-stand-in.onnx", "upscale",
       ai::testing::upscale_stand_in(pins.upscale.inputs.at(0), pins.upscale.outputs.at(0))},
      {"remove-stand-in.onnx", "remove_object",
       ai::testing::remove_stand_in(pins.remove_object.inputs, pins.remove_object.outputs.at(0))},
  };
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::ofstream source(argv[2]);
  source << "// Made by make_stand_in: the tests-only program's AI models.\n"
         << "#include \"ai/installed_models.h\"\n\n"
         << "namespace marrowlace::ai {\n\n"
         << "const models::ai::Manifest& installed_ai_models() {\n"
         << "  static const models::ai::Manifest manifest = [] {\n"
         << "    models::ai::Manifest m = models::AI_MANIFEST();\n";
  for (const StandIn& stand_in : stand_ins) {
    write(folder / stand_in.file, stand_in.bytes);
    source << "    m.models." << stand_in.entry << ".file = \"" << stand_in.file << "\";\n"
           << "    m.models." << stand_in.entry << ".sha256 = \"" << models::sha256_hex(stand_in.bytes) << "\";\n";
  }
  source << "    return m;\n  }();\n  return manifest;\n}\n\n}  // namespace marrowlace::ai\n";
  return source ? 0 : 1;
}
