// The outline, upscaling and removal commands through the dispatcher, with
// this program's AI models the stand-ins (its own installed_ai_models()).
#include <gtest/gtest.h>

#include <thread>

#include "ai/installed_models.h"
#include "ai/testing/stand_ins.h"
#include "core/ai_commands.h"
#include "core/dispatcher.h"
#include "core/test_support.h"
#include "models/runtime/pinned_file.h"
#include "models/runtime/runtime_test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::ai {

namespace {

// The same bytes are hashed for the pin and written to the test folder, so a model's file and its
// pin cannot drift apart.
struct StandIn {
  std::string file;
  models::Bytes bytes;
};

struct StandIns {
  StandIn outline;
  StandIn upscale;
  StandIn remove;
};

// Builds the small models once, giving them the input and output descriptions of the product's
// manifest. It has to read `AI_MANIFEST()` and not `installed_ai_models()`: that one calls back
// into this function, which would re-enter the static while it is still being made.
const StandIns& stand_ins() {
  static const StandIns made = [] {
    const auto& pins = models::AI_MANIFEST().models;
    return StandIns{
        {"outline.onnx", testing::outline_stand_in(pins.outline.inputs.at(0), pins.outline.outputs.at(0))},
        {"upscale.onnx", testing::upscale_stand_in(pins.upscale.inputs.at(0), pins.upscale.outputs.at(0))},
        {"remove.onnx", testing::remove_stand_in(pins.remove_object.inputs, pins.remove_object.outputs.at(0))},
    };
  }();
  return made;
}

}  // namespace

const models::ai::Manifest& installed_ai_models() {
  static const models::ai::Manifest manifest = [] {
    models::ai::Manifest m = models::AI_MANIFEST();
    const auto pin = [](models::ai::Entry& entry, const StandIn& stand_in) {
      entry.file = stand_in.file;
      entry.sha256 = models::sha256_hex(stand_in.bytes);
    };
    pin(m.models.outline, stand_ins().outline);
    pin(m.models.upscale, stand_ins().upscale);
    pin(m.models.remove_object, stand_ins().remove);
    return m;
  }();
  return manifest;
}

}  // namespace marrowlace::ai

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

Headers picture_headers(std::uint32_t job, std::uint32_t width, std::uint32_t height) {
  return {{"x-vq-job", std::to_string(job)},
          {"x-vq-width", std::to_string(width)},
          {"x-vq-height", std::to_string(height)}};
}

// Opaque, black left of column `edge` and white from it on.
Bytes two_halves(std::uint32_t width, std::uint32_t height, std::uint32_t edge) {
  // For example, 40 × 30 with edge 20 gives 4800 bytes, with columns 0 to 19 black and 20 to 39
  // white.
  Bytes rgba;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t v = x < edge ? 0 : 255;
      rgba.insert(rgba.end(), {v, v, v, 255});
    }
  }
  return rgba;
}

// The answer's header fields and its pixels.
struct Decoded {
  std::uint32_t width = 0, height = 0, channels = 0;
  Bytes pixels;
};

// Uses EXPECT throughout because GoogleTest's ASSERT macros can only leave a function that returns
// void.
Decoded decode(const Answer& answer) {
  EXPECT_EQ(answer.reply->kind, Reply::Kind::bytes) << answer.text();
  const Bytes& b = answer.reply->bytes;
  // Keeps the header reads below inside the buffer; the caller then sees a picture of size 0 × 0.
  if (b.size() < 20) return {};
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "VQI1");
  const auto u32 = [&](std::size_t at) {
    // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would
    // overflow a signed int. The bytes 0, 8, 0, 0 read as 8 × 256 = 2048.
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
  };
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 20), Bytes(4, 0));  // score 0
  Decoded d{u32(4), u32(8), u32(12), Bytes(b.begin() + 20, b.end())};
  EXPECT_EQ(d.pixels.size(), std::size_t{d.width} * d.height * d.channels);
  return d;
}

class AiToolCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process's runtime, loaded once from the build's copy.
    ASSERT_TRUE(models::ensure_runtime(models::fetched_runtime_folder()));
    std::filesystem::create_directories(folder_.path() / "ai");
    for (const auto* stand_in : {&ai::stand_ins().outline, &ai::stand_ins().upscale, &ai::stand_ins().remove}) {
      // The name is the one `installed_ai_models()` put in the manifest, so the commands find this
      // file and its hash fits.
      folder_.write("ai/" + stand_in->file, stand_in->bytes);
    }
    t_.system->folder = folder_.path().string();
  }

  // The command's work, queued and taken out, to run where the test wants.
  std::function<void()> queue(Answer& answer, std::string name, Payload payload, Headers headers) {
    CommandRequest request{std::move(name), std::move(payload), std::move(headers)};
    // The handler only queues the work; `answer.reply` stays empty until the returned function has
    // run.
    EXPECT_TRUE(invoke_handler(t_.env, request, answer.sink()));
    return t_.tasks->take();
  }

  Answer send(std::string name, Payload payload, Headers headers = {}) {
    Answer answer;
    // Runs the work on the test's own thread, so the reply is there when this returns.
    queue(answer, std::move(name), std::move(payload), std::move(headers))();
    return answer;
  }

  AiState& state() { return t_.state<AiState>(); }

  models::TestFolder folder_;
  TestEnv t_;
};

TEST_F(AiToolCommands, OutlineAnswersTheEdgeStrengthAtThePicturesSize) {
  const Decoded mask = decode(send("ai_outline", two_halves(40, 30, 20), picture_headers(1, 40, 30)));
  ASSERT_EQ(mask.width, 40U);
  ASSERT_EQ(mask.height, 30U);
  ASSERT_EQ(mask.channels, 1U);
  // The step lies between columns 19 and 20, and both sides of it must be strong. Columns well
  // away from it must stay near zero. The two rows at the top and at the bottom are left out.
  for (std::uint32_t y = 2; y < 28; ++y) {
    EXPECT_GT(mask.pixels[y * 40 + 19], 200) << y;
    EXPECT_GT(mask.pixels[y * 40 + 20], 200) << y;
    for (const std::uint32_t x : {5U, 10U, 30U, 35U}) EXPECT_LT(mask.pixels[y * 40 + x], 10) << x << "," << y;
  }
}

// The second outline cancels the first, which still waits for the sessions.
TEST_F(AiToolCommands, TwoQuickOutlinesCancelTheFirst) {
  Answer first, second;
  const Bytes picture = two_halves(32, 16, 8);
  auto first_work = queue(first, "ai_outline", picture, picture_headers(1, 32, 16));
  auto second_work = queue(second, "ai_outline", picture, picture_headers(2, 32, 16));
  // Holding this lock stops both jobs after they have started and before they can use a session.
  std::unique_lock held(state().sessions_lock);
  // The wait that follows makes sure job 1 is running before the second thread exists; otherwise
  // job 2 could start first and be the one cancelled.
  std::thread one(first_work);
  while (state().job.running() != 1U) std::this_thread::yield();
  std::thread two(second_work);
  while (state().job.running() != 2U) std::this_thread::yield();
  // Released only once job 2 is running, so job 1 is already cancelled when it gets its turn.
  held.unlock();
  one.join();
  two.join();
  ASSERT_EQ(first.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(first.reply->value, json({{"kind", "cancelled"}, {"message", "cancelled"}}));
  const Decoded mask = decode(second);
  EXPECT_EQ(mask.width, 32U);
  EXPECT_GT(mask.pixels[8 * 32 + 8], 200);
  EXPECT_FALSE(state().job.running());
}

TEST_F(AiToolCommands, UpscaleOfA512PictureKeepsItsTransparentCorners) {
  constexpr std::uint32_t kSide = 512;
  Bytes rgba;
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      // Red and green hold the column and row modulo 256, which lets a result pixel be traced back
      // to its source.
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
  }
  // Pixel indexes 0, 511 and 262143: the top left, top right and bottom right corners.
  for (const std::size_t corner : {std::size_t{0}, std::size_t{kSide} - 1, std::size_t{kSide} * kSide - 1}) {
    // A red of 10 under alpha 0 must not reach the result, where these corners are expected to be
    // white.
    rgba[corner * 4] = 10;
    rgba[corner * 4 + 3] = 0;
  }
  const Decoded picture = decode(send("ai_upscale", rgba, picture_headers(3, kSide, kSide)));
  ASSERT_EQ(picture.width, 2048U);
  ASSERT_EQ(picture.height, 2048U);
  ASSERT_EQ(picture.channels, 4U);
  const auto pixel = [&](std::size_t x, std::size_t y) {
    const auto at = picture.pixels.begin() + static_cast<std::ptrdiff_t>((y * 2048 + x) * 4);
    return Bytes(at, at + 4);
  };
  // Transparent corners: white from the model, alpha 0 from the request.
  EXPECT_EQ(pixel(0, 0), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(pixel(2047, 0), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(pixel(2047, 2047), (Bytes{255, 255, 255, 0}));
  // At four times the size, result pixel (403, 801) falls in the 4 × 4 block of source pixel (100,
  // 200), whose colour is 100, 200, 7.
  EXPECT_EQ(pixel(4 * 100 + 3, 4 * 200 + 1), (Bytes{100, 200, 7, 255}));
}

// The stand-in fills the marked pixels from a 5 × 5 average of the picture.
TEST_F(AiToolCommands, RemovalChangesOnlyTheMarkedPixels) {
  constexpr std::uint32_t kWidth = 64, kHeight = 48;
  Bytes body = two_halves(kWidth, kHeight, 32);
  // Copied before the mask is appended, so it holds only the 64 × 48 × 4 = 12288 picture bytes to
  // compare with.
  const Bytes picture = body;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    // Marks columns 30 to 33 of rows 10 to 19, across the black and white edge at column 32, so
    // the fill differs from what was there.
    for (std::uint32_t x = 0; x < kWidth; ++x) body.push_back(x >= 30 && x < 34 && y >= 10 && y < 20 ? 255 : 0);
  }
  const Decoded answer = decode(send("ai_remove_object", body, picture_headers(4, kWidth, kHeight)));
  ASSERT_EQ(answer.width, kWidth);
  ASSERT_EQ(answer.channels, 4U);
  for (std::size_t i = 0; i < std::size_t{kWidth} * kHeight; ++i) {
    const std::size_t x = i % kWidth, y = i / kWidth;
    const bool marked = x >= 30 && x < 34 && y >= 10 && y < 20;
    if (!marked) {
      // Compares four bytes at once, so alpha has to survive along with the colours.
      ASSERT_EQ(Bytes(answer.pixels.begin() + i * 4, answer.pixels.begin() + i * 4 + 4),
                Bytes(picture.begin() + i * 4, picture.begin() + i * 4 + 4))
          << x << "," << y;
    }
  }
  // Column 31 averages two white columns of five: 102; column 32 three: 153.
  EXPECT_NEAR(answer.pixels[(15 * kWidth + 31) * 4], 102, 1);
  EXPECT_NEAR(answer.pixels[(15 * kWidth + 32) * 4 + 2], 153, 1);
  EXPECT_EQ(answer.pixels[(15 * kWidth + 32) * 4 + 3], 255);
}

// ai_cancel of the removal waiting for the sessions answers "cancelled";
// the next removal runs.
TEST_F(AiToolCommands, ACancelledRemovalAnswersCancelledAndTheNextRuns) {
  Bytes body = two_halves(16, 16, 8);
  // Appends 256 mask bytes of 255, which marks the whole 16 × 16 picture.
  body.resize(body.size() + 16 * 16, 255);
  Answer cancelled;
  auto work = queue(cancelled, "ai_remove_object", body, picture_headers(5, 16, 16));
  {
    // Keeps the removal waiting with its job already started, so the cancel is sure to meet a
    // running job.
    std::unique_lock held(state().sessions_lock);
    std::thread removal(work);
    while (state().job.running() != 5U) std::this_thread::yield();
    Answer cancel;
    CommandRequest request{"ai_cancel", json{{"job", 5}}, {}};
    EXPECT_TRUE(invoke_handler(t_.env, request, cancel.sink()));
    // Runs just the cancel: `queue()` had already taken the removal's work out.
    t_.tasks->run_all();
    ASSERT_TRUE(cancel.reply);
    EXPECT_TRUE(cancel.reply->value.is_null());
    // Must come before the join, because the removal needs this lock to finish.
    held.unlock();
    removal.join();
  }
  EXPECT_EQ(cancelled.reply->value, json({{"kind", "cancelled"}, {"message", "cancelled"}}));
  // The same request under a new job number shows that the cancelled run left nothing behind that
  // blocks the next.
  const Decoded answer = decode(send("ai_remove_object", body, picture_headers(6, 16, 16)));
  EXPECT_EQ(answer.width, 16U);
  EXPECT_FALSE(state().job.running());
}

}  // namespace
}  // namespace marrowlace::core
