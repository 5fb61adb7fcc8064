// Makes object selection's stand-ins for the tests-only program: writes the
// encoder and the decoder into <ai folder> and, into <source>, the program's
// definition of installed_ai_models(): the built-in manifest with those two
// pins in place of the selection models'.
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

constexpr const char* kEncoder = "select-encoder-stand-in.onnx";
constexpr const char* kDecoder = "select-decoder-stand-in.onnx";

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
  const auto encoder =
      ai::testing::select_encoder_stand_in(pins.select_encoder.inputs.at(0), pins.select_encoder.outputs.at(0));
  const auto decoder =
      ai::testing::select_decoder_stand_in(pins.select_decoder.inputs, pins.select_decoder.outputs, 1.0F, 0.875F);
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  write(folder / kEncoder, encoder);
  write(folder / kDecoder, decoder);
  std::ofstream source(argv[2]);
  source << "// Made by make_stand_in: the tests-only program's AI models.\n"
         << "#include \"ai/installed_models.h\"\n\n"
         << "namespace marrowlace::ai {\n\n"
         << "const models::ai::Manifest& installed_ai_models() {\n"
         << "  static const models::ai::Manifest manifest = [] {\n"
         << "    models::ai::Manifest m = models::AI_MANIFEST();\n"
         << "    m.models.select_encoder.file = \"" << kEncoder << "\";\n"
         << "    m.models.select_encoder.sha256 = \"" << models::sha256_hex(encoder) << "\";\n"
         << "    m.models.select_decoder.file = \"" << kDecoder << "\";\n"
         << "    m.models.select_decoder.sha256 = \"" << models::sha256_hex(decoder) << "\";\n"
         << "    return m;\n  }();\n  return manifest;\n}\n\n}  // namespace marrowlace::ai\n";
  return source ? 0 : 1;
}
