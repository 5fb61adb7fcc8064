// Reads the text of raw RGBA pictures with the product's models, for tests
// and benchmarks that make their crops in the interface's code:
//   ocr_read_files <runtime folder> <ai folder> <width>x<height>:<file> ...
// Each picture goes through read_text as one request of ocr_read_text_crop,
// the models loaded once; one JSON line a picture on standard output:
// {"text", "confidence", "ms"}. A refused picture or a failed read prints
// its kind and message on standard error and exits with 1.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "models/runtime/test_folder.h"
#include "ocr/installed_models.h"
#include "ocr/ocr_text.h"

namespace {

int refused(const std::string& what, const marrowlace::models::ModelError& error) {
  std::cerr << what << ": " << marrowlace::models::kind_text(error.code) << ": " << error.message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace marrowlace;
  if (argc < 4) {
    std::cerr << "usage: ocr_read_files <runtime folder> <ai folder> <width>x<height>:<file> ...\n";
    return 2;
  }
  const std::filesystem::path runtime = argv[1];
  const std::filesystem::path ai = argv[2];
  // read_text looks for <resources>/ai; the ai folder's parent is that.
  const auto& installed = ocr::installed_ocr_models();
  const ocr::OcrSetup setup{
      .resource_folder = [ai] { return models::ModelResult<std::filesystem::path>(ai.parent_path()); },
      .models = installed.models,
      .characters = installed.characters,
      .runtime = [runtime](const std::filesystem::path&) { return models::ensure_runtime(runtime); },
  };
  OcrState state;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    unsigned width = 0;
    unsigned height = 0;
    int used = 0;
    if (std::sscanf(arg.c_str(), "%ux%u:%n", &width, &height, &used) != 2 || used == 0) {
      std::cerr << "not <width>x<height>:<file>: " << arg << "\n";
      return 2;
    }
    auto bytes = models::file_bytes(arg.substr(static_cast<std::size_t>(used)));
    const models::RequestHeaders headers{{"x-vq-job", std::to_string(i)},
                                         {"x-vq-width", std::to_string(width)},
                                         {"x-vq-height", std::to_string(height)}};
    auto request = models::read_picture_request({std::span<const std::uint8_t>(bytes), headers});
    if (!request) return refused(arg, request.error());
    const auto start = std::chrono::steady_clock::now();
    auto answer = ocr::read_text(state, setup, request.value());
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    if (!answer) return refused(arg, answer.error());
    std::cout << nlohmann::ordered_json{{"text", answer.value().text},
                                        {"confidence", answer.value().confidence},
                                        {"ms", ms.count()}}
                     .dump()
              << "\n";
  }
  return std::cout ? 0 : 1;
}
