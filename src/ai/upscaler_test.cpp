// The product's upscaler, as the build made it, through `ai_upscale`'s task
// on the package's own picture, against the package's own enlarged sample.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ai/ai_jobs.h"
#include "ai/ai_models.h"
#include "ai/tool_pictures.h"
#include "base/testing/beside_program.h"
#include "models/runtime/job_test_support.h"
#include "models/runtime/pinned_file.h"
#include "models/runtime/runtime_test_support.h"

namespace marrowlace::ai {
namespace {

// A file that cannot be opened gives an empty result rather than an error, so the sample test
// asserts the sizes before using the bytes.
Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Over the R, G and B bytes of two pictures of the same size.
double psnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // Computes 10 × log10(255² / mean squared difference). The loop follows the length of `a` and
  // reads `b` at the same index, so `b` must be at least as long.
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    squares += d * d;
    ++count;
  }
  // Equal pictures have a mean of 0, which cannot be divided by, so they are given infinity, which
  // passes any lower bound.
  return squares == 0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(count)));
}

TEST(Upscaler, MatchesThePackagesSampleAndItsPin) {
  const std::filesystem::path build = beside_program(MARROWLACE_TEST_BUILD_DIR);
  const models::ai::Entry& pin = models::AI_MANIFEST().models.upscale;
  // Compares the built file with the manifest's digest. As an EXPECT it lets the test go on, so a
  // mismatch is reported together with the measured PSNR.
  EXPECT_EQ(models::sha256_hex(read_file(build / "ai" / pin.file)), pin.sha256);

  constexpr std::uint32_t kSide = 128;
  models::PictureRequest request{1, kSide, kSide, read_file(beside_program(MARROWLACE_TEST_FIXTURE))};
  const Bytes sample = read_file(beside_program(MARROWLACE_TEST_SAMPLE));
  ASSERT_EQ(request.bytes.size(), std::size_t{kSide} * kSide * 4);
  // Four times each side means 16 times the bytes: 65536 for the 128 × 128 picture, 1048576 for
  // the sample.
  ASSERT_EQ(sample.size(), request.bytes.size() * 16);

  AiState state;
  const AiSetup setup{
      .resource_folder = [&]() -> models::ModelResult<std::filesystem::path> { return build; },
      .models = &models::AI_MANIFEST(),
      .runtime = [](const std::filesystem::path&) { return models::ensure_runtime(models::fetched_runtime_folder()); },
  };
  // The task captures the state, setup and request by reference, so they have to stay alive until
  // the job has returned its answer.
  auto answer = run_ai_job<Bytes>(state, 1, "the AI tool stopped unexpectedly", [&](const models::JobTicket& ticket) {
    return upscale_picture(state, setup, request, ticket);
  });
  ASSERT_TRUE(answer) << answer.error().message;
  // The pixels start at byte 20 of the answer. This check has to come before the subspan and the
  // comparison, which rely on both lengths matching.
  ASSERT_EQ(answer.value().size(), 20 + sample.size());
  const double measured = psnr(std::span(answer.value()).subspan(20), sample);
  // 50 dB allows a mean squared difference of about 0.65, roughly 0.8 of a byte step per channel.
  EXPECT_GE(measured, 50.0);
  std::printf("PSNR against the package's sample: %.1f dB\n", measured);
}

// Tiles much smaller than the picture give the whole picture's answer: the
// margin around each tile is wider than the model's reach.
TEST(Upscaler, TilesGiveTheWholePicturesAnswer) {
  constexpr std::uint32_t kSide = 128;
  const models::ai::Entry& pin = models::AI_MANIFEST().models.upscale;
  auto session = load_ai_model(models::fetched_runtime_folder(), beside_program(MARROWLACE_TEST_BUILD_DIR) / "ai", pin,
                               AiTool::upscale, 2, models::fetched_runtime);
  ASSERT_TRUE(session) << session.error().message;
  auto runtime = models::ensure_runtime(models::fetched_runtime_folder());
  ASSERT_TRUE(runtime);
  auto handle = models::RunHandle::create(*runtime.value());
  ASSERT_TRUE(handle);
  const auto input = upscale_input(read_file(beside_program(MARROWLACE_TEST_FIXTURE)), kSide, kSide);
  // 48 leaves a narrow last tile of 32 on each side.
  const auto whole = run_upscale(session.value(), pin, input, kSide, kSide, *handle.value(), kSide);
  // Both runs share the session, the input and the handle and differ only in the last argument, so
  // a difference between them comes from the tiling.
  const auto tiled = run_upscale(session.value(), pin, input, kSide, kSide, *handle.value(), 48);
  ASSERT_TRUE(whole && tiled);
  ASSERT_EQ(whole.value().size(), tiled.value().size());
  float largest = 0;
  for (std::size_t i = 0; i < whole.value().size(); ++i) {
    // Compares the raw floats, before any rounding to bytes could hide a small seam.
    largest = std::max(largest, std::abs(whole.value()[i] - tiled.value()[i]));
  }
  // On the 0 … 1 scale, 1e-4 is about 0.026 of a byte step: room for floating-point differences
  // between tile shapes, but not for a visible seam.
  EXPECT_LT(largest, 1e-4F);
}

}  // namespace
}  // namespace marrowlace::ai
