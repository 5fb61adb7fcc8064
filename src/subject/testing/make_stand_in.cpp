// Makes the background-removal stand-in of the tests-only program: writes
// the model into <subject folder>/<file> and, into <source>, the program's
// definition of installed_subject_model() pinning that model.
//   make_stand_in <subject folder> <source>
// The stand-in takes and gives the manifest's tensors at its input side and
// calls a pixel darker than middle grey subject: sigmoid(−4 × the mean of
// the normalised colour).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "models/manifests.h"
#include "models/runtime/onnx_writer.h"
#include "models/runtime/pinned_file.h"

namespace {

constexpr const char* kFile = "subject-stand-in.onnx";

}  // namespace

int main(int argc, char** argv) {
  using namespace marrowlace::models;
  if (argc != 3) {
    std::cerr << "usage: make_stand_in <subject folder> <source>\n";
    return 2;
  }
  const auto& pin = SUBJECT_MANIFEST().model;
  const auto model =
      onnx::subject_stand_in(static_cast<std::int64_t>(pin.input_size), pin.input, pin.output, 0.0F, -4.0F);
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::ofstream(folder / kFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
  std::ofstream source(argv[2]);
  source << "// Made by make_stand_in: the tests-only program's background-removal model.\n"
         << "#include \"subject/installed_model.h\"\n\n"
         << "namespace marrowlace::subject {\n\n"
         << "const models::subject::ModelEntry& installed_subject_model() {\n"
         << "  static const models::subject::ModelEntry entry{\"" << kFile << "\", \"" << sha256_hex(model) << "\", "
         << model.size() << ", " << pin.input_size << ", \"" << pin.input << "\", \"" << pin.output << "\"};\n"
         << "  return entry;\n}\n\n}  // namespace marrowlace::subject\n";
  return source ? 0 : 1;
}
