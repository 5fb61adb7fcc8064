// Runs the product's background-removal model once, for judging it on real
// photographs and for benchmarks:
//   subject_run_file <resource folder> <width> <height>  < RGBA  > mask
// The resource folder holds subject/ with the runtime and the model, as
// beside the program. The answer is the job's `VQM1` mask of the picture's
// size. A refused picture or a failed run prints its kind and message on
// standard error and exits with 1.
#include <iostream>
#include <iterator>
#include <string>

#include "models/manifests.h"
#include "models/runtime/runtime_loader.h"
#include "models/testing/run_file.h"
#include "subject/subject_job.h"

int main(int argc, char** argv) {
  using namespace marrowlace;
  using models::testing::refused;
  if (argc != 4) {
    std::cerr << "usage: subject_run_file <resource folder> <width> <height> < RGBA > mask\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::vector<std::uint8_t> rgba{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const auto width = std::stoull(argv[2]);
  const auto height = std::stoull(argv[3]);
  if (auto checked = models::check_picture_request(1, width, height, rgba.size()); !checked) {
    return refused(checked.error());
  }
  const subject::SubjectSetup setup{
      .resource_folder = [folder] { return models::ModelResult<std::filesystem::path>(folder); },
      .model = models::SUBJECT_MANIFEST().model,
      .runtime = [](const std::filesystem::path& subject) { return models::ensure_runtime(subject); },
  };
  SubjectState state;
  models::PictureRequest request{1, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                 std::move(rgba)};
  auto answer = subject::find_subject(state, std::move(request), setup, [](std::string_view, float) {});
  if (!answer) return refused(answer.error());
  std::cout.write(reinterpret_cast<const char*>(answer.value().data()),
                  static_cast<std::streamsize>(answer.value().size()));
  return std::cout ? 0 : 1;
}
