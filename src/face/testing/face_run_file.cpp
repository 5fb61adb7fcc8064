// Runs the product's face detectors once, for tests and benchmarks that
// build their tensors in the interface's code:
//   face_run_file <runtime folder> <face folder> <plan>  < tensors  > answer
// The tensors and the plan are those of `face_run`; the answer is its raw
// answer. A refused request or a failed run prints its kind and message on
// standard error and exits with 1.
#include <iostream>
#include <iterator>

#include "face/face_job.h"
#include "models/manifests.h"
#include "models/testing/run_file.h"

int main(int argc, char** argv) {
  using namespace marrowlace;
  using models::testing::refused;
  if (argc != 4) {
    std::cerr << "usage: face_run_file <runtime folder> <face folder> <plan> < tensors > answer\n";
    return 2;
  }
  const std::filesystem::path runtime = argv[1];
  const std::filesystem::path face = argv[2];
  const std::vector<std::uint8_t> body{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const auto& manifest = models::FACE_MANIFEST();
  const face::FaceSetup setup{
      .resource_folder = [] { return models::ModelResult<std::filesystem::path>(std::filesystem::path()); },
      .models = manifest.models,
      .input = manifest.input,
      .outputs = manifest.outputs,
      .runtime = [runtime](const std::filesystem::path&) { return models::ensure_runtime(runtime); },
  };
  const models::RequestHeaders headers{{"x-vq-plan", argv[3]}};
  auto plan = face::read_face_request(std::span<const std::uint8_t>(body), headers, setup.models);
  if (!plan) return refused(plan.error());
  auto loaded = face::load_face_models(runtime, face, setup);
  if (!loaded) return refused(loaded.error());
  FaceState state;
  state.models.emplace(std::move(loaded).value());
  auto answer = face::find_faces(state, plan.value(), body, setup);
  if (!answer) return refused(answer.error());
  std::cout.write(reinterpret_cast<const char*>(answer.value().data()),
                  static_cast<std::streamsize>(answer.value().size()));
  return std::cout ? 0 : 1;
}
