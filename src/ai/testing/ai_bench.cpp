// bench/ai's program: the AI tools' native steps on a real picture.
//   marrowlace_ai_bench <rgba file> <width> <height> <out folder> <runs> <upscaler model>
// Times `prepare_select_input` and measures its peak memory above the idle
// process (the picture already read); times the mask path of `ai_select_mask`
// at 1024 × 1024 without the decoder run (prompt encoding, mask, answer) and,
// beside it, the decoder stand-in's run on the runtime. Writes the encoder
// input (ours.f32), the decoder's logits (logits.f32) and our mask answer
// (answer.bin) into the out folder for the yardstick to compare.
// Then times object removal's preparation and composite on the whole
// picture with every pixel marked, outlining's preparation and finish on
// its top-left 1024 × 1024, and the product's upscaler on its top-left
// 512 × 512 (written as small.rgba for the engine's enlarging to be timed
// beside it) with its peak memory above the idle process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/ai_answer.h"
#include "ai/ai_models.h"
#include "ai/select_input.h"
#include "ai/testing/stand_ins.h"
#include "ai/tool_pictures.h"
#include "base/testing/bench_figures.h"
#include "models/runtime/runtime_test_support.h"

namespace {

using namespace marrowlace;
using marrowlace::bench::report;
using marrowlace::bench::status_kb;
using marrowlace::bench::timed;

template <typename T>
void write_file(const std::string& path, const std::vector<T>& values) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(T)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: marrowlace_ai_bench <rgba file> <width> <height> <out folder> <runs> <upscaler model>\n");
    return 2;
  }
  try {
    const auto width = static_cast<std::uint32_t>(std::stoul(argv[2]));
    const auto height = static_cast<std::uint32_t>(std::stoul(argv[3]));
    const std::string out = argv[4];
    const int runs = std::max(1, std::atoi(argv[5]));
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> rgba{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (rgba.size() != std::size_t{width} * height * 4) throw std::runtime_error("the picture has the wrong size");

    // Peak memory above the idle process: the kernel's high-water mark reset
    // to the present size first.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = status_kb("VmRSS");
    const auto input = ai::prepare_select_input(rgba, width, height);
    const double above = static_cast<double>(status_kb("VmHWM") - idle) / 1024.0;
    std::printf("prepare_select_input memory above idle: %.1f MB (%.1f–%.1f, 1 runs)\n", above, above, above);
    write_file(out + "/ours.f32", input);
    report("prepare_select_input at " + std::to_string(width) + "x" + std::to_string(height),
           timed(runs, [&] { ai::prepare_select_input(rgba, width, height); }));

    // The embedding of the picture by the encoder stand-in, then the mask of
    // a prompt at 1024 × 1024 by the decoder stand-in.
    auto runtime = models::ensure_runtime(models::fetched_runtime_folder());
    if (!runtime) throw std::runtime_error(runtime.error().message);
    const auto& pins = models::AI_MANIFEST().models;
    const auto open = [&](const models::Bytes& bytes) {
      auto session = models::create_session(*runtime.value(), bytes, models::model_thread_count());
      if (!session) throw std::runtime_error(session.error().message);
      return std::move(session).value();
    };
    const auto encoder =
        open(ai::testing::select_encoder_stand_in(pins.select_encoder.inputs.at(0), pins.select_encoder.outputs.at(0)));
    const auto decoder =
        open(ai::testing::select_decoder_stand_in(pins.select_decoder.inputs, pins.select_decoder.outputs, 0.3F, 0.9F));
    auto handle = models::RunHandle::create(*runtime.value());
    if (!handle) throw std::runtime_error(handle.error().message);
    auto embedding = ai::run_select_encoder(encoder, pins.select_encoder, input, *handle.value());
    if (!embedding) throw std::runtime_error(embedding.error().message);

    constexpr std::uint32_t kSide = 1024;
    const std::vector<ai::SelectPoint> points = {{512, 300, true}, {700, 650, true}, {100, 900, false}};
    const ai::SelectBox box{200, 150, 900, 950};
    const auto prompt = ai::encode_select_prompt(points, box, kSide, kSide);
    const auto decode = [&] {
      auto decoded = ai::run_select_decoder(decoder, pins.select_decoder, embedding.value(), prompt, kSide, kSide);
      if (!decoded) throw std::runtime_error(decoded.error().message);
      return std::move(decoded).value();
    };
    const auto decoded = decode();
    write_file(out + "/logits.f32", decoded.logits);
    const auto mask_path = [&] {
      if (!ai::check_select_prompt(points, box)) throw std::runtime_error("the prompt fails its checks");
      if (ai::encode_select_prompt(points, box, kSide, kSide).labels.size() != 5) {
        throw std::runtime_error("the prompt encodes to another size");
      }
      return ai::write_ai_answer(kSide, kSide, 1, decoded.score, ai::mask_from_logits(decoded.logits));
    };
    write_file(out + "/answer.bin", mask_path());
    report("mask path at 1024x1024 without the decoder", timed(std::max(runs, 20), [&] { mask_path(); }));
    report("decoder stand-in run at 1024x1024", timed(runs, [&] { decode(); }));

    // Removal with every pixel marked: the model's output stands in as a
    // flat grey.
    const std::vector<std::uint8_t> full_mask(std::size_t{width} * height, 255);
    const std::vector<float> removed(3 * ai::kRemovePlane, 128.0F);
    report("removal prepare + composite at " + std::to_string(width) + "x" + std::to_string(height) + ", full mask",
           timed(runs, [&] {
             const auto prepared = ai::prepare_remove_input(rgba, full_mask, width, height);
             ai::composite_removal(removed, rgba, full_mask, width, height, prepared.frame);
           }));

    const auto crop = [&](std::uint32_t side) {
      if (side > width || side > height) throw std::runtime_error("the picture is too small");
      std::vector<std::uint8_t> part;
      for (std::size_t y = 0; y < side; ++y) {
        const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y * width * 4);
        part.insert(part.end(), row, row + static_cast<std::ptrdiff_t>(side) * 4);
      }
      return part;
    };
    const auto outline_picture = crop(1024);
    const std::vector<float> edges(std::size_t{1024} * 1024, 0.25F);
    report("outline prepare + finish at 1024x1024", timed(std::max(runs, 20), [&] {
             const auto prepared = ai::prepare_outline_input(outline_picture, 1024, 1024);
             ai::finish_outline(edges, prepared.padded, prepared.frame, 1024, 1024);
           }));

    // The product's upscaler on 512 × 512, at the program's thread count.
    const auto small = crop(512);
    write_file(out + "/small.rgba", small);
    std::ifstream model_file(argv[6], std::ios::binary);
    const models::Bytes model{std::istreambuf_iterator<char>(model_file), std::istreambuf_iterator<char>()};
    const auto upscaler = open(model);
    const auto& upscale = models::AI_MANIFEST().models.upscale;
    const auto upscale_run = [&] {
      auto output = ai::run_upscale(upscaler, upscale, ai::upscale_input(small, 512, 512), 512, 512, *handle.value());
      if (!output) throw std::runtime_error(output.error().message);
      return ai::finish_upscale(output.value(), small, 512, 512);
    };
    std::ofstream("/proc/self/clear_refs") << "5";
    const long upscale_idle = status_kb("VmRSS");
    upscale_run();
    const double upscale_above = static_cast<double>(status_kb("VmHWM") - upscale_idle) / 1024.0;
    std::printf("upscale 512x512 x4 memory above idle: %.1f MB (%.1f–%.1f, 1 runs)\n", upscale_above, upscale_above,
                upscale_above);
    report("upscale 512x512 x4 (" + std::to_string(models::model_thread_count()) + " threads)",
           timed(runs, [&] { upscale_run(); }));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench/ai: %s\n", failure.what());
    return 1;
  }
  return 0;
}
