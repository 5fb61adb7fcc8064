/*
 * Sends the AI commands through the dispatcher with the product's own model pins while the `ai`
 * folder stays empty, so a command that gets as far as its model answers "unavailable". That makes
 * the kind of a rejection show how far a request came: "invalid" means a check refused it before
 * the model was needed. Each test gets a fresh environment and reads or sets the shared `AiState`
 * directly, for the running job, the prepared picture and the remembered failures.
 */
#include "core/ai_commands.h"

#include <gtest/gtest.h>

#include <random>

#include "ai/select_input.h"
#include "core/dispatcher.h"
#include "core/test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

// The leading `::` reaches GoogleTest's namespace; a plain `testing` in here finds the project's
// own helpers, such as `testing::Answer`.
class AiCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "ai");
    t_.system->folder = folder_.path().string();
  }

  Answer send(std::string name, Payload payload, Headers headers = {}) {
    return testing::send(t_, std::move(name), std::move(payload), std::move(headers));
  }

  // A picture the state holds as prepared by job 1, 300 × 200, without any
  // model having run.
  void pretend_prepared() {
    // The embedding has its full length but holds only zeros. The last field, 1, is the job that
    // prepared it, and a mask request must name the same number as `picture`.
    t_.state<AiState>().prepared = ai::PreparedPicture{std::vector<float>(ai::kEmbeddingValues), 300, 200, 1};
  }

  Answer mask(const json& args) { return send("ai_select_mask", args); }

  // Declared before `t_` and so destroyed after it: the folder outlasts the environment that
  // points at it.
  models::TestFolder folder_;
  TestEnv t_;
};

// Compared as a whole object, so an added or missing key fails a test just as a changed message
// does.
json rejection(std::string_view kind, std::string_view message) { return {{"kind", kind}, {"message", message}}; }

// The product ships no selection model: its pin matches no file.
TEST_F(AiCommands, PrepareAnswersThatTheProductsModelIsMissing) {
  Answer answer =
      send("ai_select_prepare", Bytes(8, 255), {{"x-vq-job", "4"}, {"x-vq-width", "2"}, {"x-vq-height", "1"}});
  ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection);
  EXPECT_EQ(answer.reply->value, rejection("unavailable", "mobilesam-encoder-w8.onnx is missing"));
  // The failed run must still take its job out; a leftover job 4 would show up here.
  EXPECT_FALSE(t_.state<AiState>().job.running());

  // A request the reader refuses leaves the running job alone.
  const models::JobTicket running = t_.state<AiState>().job.start(9);
  // Starting a job cancels the one before it, so job 9 staying uncancelled shows that job 5 was
  // refused before it was started.
  Answer bad =
      send("ai_select_prepare", Bytes(8, 255), {{"x-vq-job", "5"}, {"x-vq-width", "3001"}, {"x-vq-height", "1"}});
  ASSERT_EQ(bad.reply->kind, Reply::Kind::rejection);
  // Eight bytes are also far from the 12004 that 3001 × 1 pixels need; checking only the kind
  // holds whichever rule refuses first.
  EXPECT_EQ(bad.reply->value["kind"], "invalid");
  EXPECT_FALSE(running.cancelled());
}

Headers picture_headers(std::uint32_t job, std::uint32_t width, std::uint32_t height) {
  return {{"x-vq-job", std::to_string(job)},
          {"x-vq-width", std::to_string(width)},
          {"x-vq-height", std::to_string(height)}};
}

// The product's outline, upscaling and removal pins match no file; the
// reader's refusals come first, and a removal that marks nothing needs no
// model at all.
TEST_F(AiCommands, ToolCommandsWithTheProductsPins) {
  struct Case {
    const char* command;
    std::uint32_t width, height;
    std::size_t bytes;
    json answer;
  };
  // A 3 × 2 picture takes 3 × 2 × 4 = 24 bytes. The oversized rows send the right number of bytes
  // for their size, so only the side limit can refuse them. The removal also needs one mask byte
  // per pixel, 24 + 6 = 30, so 24 bytes are refused before its missing model matters.
  const Case cases[] = {
      {"ai_outline", 3, 2, 24, rejection("unavailable", "teed.onnx is missing")},
      {"ai_upscale", 3, 2, 24, rejection("unavailable", "esrgan-slim-x4.onnx is missing")},
      {"ai_upscale", 513, 1, 513 * 4, rejection("invalid", "picture must be at most 512 px a side")},
      {"ai_outline", 3001, 1, 3001 * 4, rejection("invalid", "picture must be at most 3000 px a side")},
      {"ai_remove_object", 3, 2, 24, rejection("invalid", "picture bytes do not match its size")},
  };
  for (const Case& c : cases) {
    Answer answer = send(c.command, Bytes(c.bytes, 200), picture_headers(7, c.width, c.height));
    ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection) << c.command;
    EXPECT_EQ(answer.reply->value, c.answer) << c.command << " " << c.width;
  }
  // No mask byte of 128 or more: the picture answered byte for byte.
  Bytes body;
  // The largest value is 23 × 11 = 253, so no byte wraps and the 24 values all differ; a shifted
  // or swapped byte would be noticed.
  for (std::uint8_t i = 0; i < 24; ++i) body.push_back(static_cast<std::uint8_t>(i * 11));
  // The six mask bytes follow the picture, one per pixel. 127 is the highest value that still
  // counts as unmarked.
  body.insert(body.end(), {0, 127, 5, 127, 0, 1});
  Answer unchanged = send("ai_remove_object", body, picture_headers(9, 3, 2));
  ASSERT_EQ(unchanged.reply->kind, Reply::Kind::bytes) << unchanged.text();
  const Bytes& answer = unchanged.reply->bytes;
  ASSERT_EQ(answer.size(), 20U + 24);
  // The 20 header bytes: the magic, then width 3, height 2 and 4 channels as little-endian 32-bit
  // numbers, then a zero score.
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 20),
            (Bytes{'V', 'Q', 'I', '1', 3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(answer.begin() + 20, answer.end()), Bytes(body.begin(), body.begin() + 24));
  EXPECT_FALSE(t_.state<AiState>().failures[4].has_value());
  EXPECT_FALSE(t_.state<AiState>().job.running());

  // The same 24 + 6 layout, now with the mask above the threshold, so this time the model is
  // needed.
  const Bytes marked(30, 200);  // every mask byte 200
  EXPECT_EQ(send("ai_remove_object", marked, picture_headers(8, 3, 2)).reply->value,
            rejection("unavailable", "lama.onnx is missing"));
}

// With no decoder file, "unavailable" is the mark of success here: the arguments, the picture
// number and the prompt all passed, and only the model was lacking.
TEST_F(AiCommands, MaskArgumentsAndPromptChecks) {
  pretend_prepared();
  const json point = {{"x", 10}, {"y", 20}, {"keep", true}};
  const json too_many = json(std::vector<json>(33, point));
  const std::string decoder_missing = "mobilesam-decoder-w8.onnx is missing";
  struct Case {
    const char* name;
    json args;
    json answer;  // a string: the start of an argument error's text
  };
  // A brace list becomes a JSON object only when each element is a pair starting with a string, so
  // `{{12, 30, false}}` is an array holding one three-element point. 1e39 is a valid double but
  // above the largest float, about 3.4e38, so it passes as JSON and is refused as a coordinate.
  // The box `{50, 10, 10, 50}` has its x values in falling order and is still accepted, while
  // `{10, 10, 10.5, 50}` is only half a pixel wide.
  const Case cases[] = {
      {"a point object", {{"picture", 1}, {"points", {point}}}, rejection("unavailable", decoder_missing)},
      {"an extra key is ignored",
       {{"picture", 1}, {"points", {{{"x", 1}, {"y", 2}, {"keep", false}, {"pressure", 3}}}}, {"rect", nullptr}},
       rejection("unavailable", decoder_missing)},
      {"a three-element point",
       {{"picture", 1}, {"points", {{12, 30, false}}}},
       rejection("unavailable", decoder_missing)},
      {"a box alone",
       {{"picture", 1}, {"points", json::array()}, {"rect", {50, 10, 10, 50}}},
       rejection("unavailable", decoder_missing)},
      {"nothing",
       {{"picture", 1}, {"points", json::array()}, {"rect", nullptr}},
       rejection("invalid", "give at least one point or a box")},
      {"another picture", {{"picture", 2}, {"points", {point}}}, rejection("invalid", "that picture is not prepared")},
      {"33 points, before the picture is looked at",
       {{"picture", 2}, {"points", too_many}},
       rejection("invalid", "too many points")},
      {"x beyond the float range",
       {{"picture", 1}, {"points", {{{"x", 1e39}, {"y", 2}, {"keep", true}}}}},
       rejection("invalid", "point is not a number")},
      {"a thin box",
       {{"picture", 1}, {"points", {point}}, {"rect", {10, 10, 10.5, 50}}},
       rejection("invalid", "box is empty")},
      {"a box number beyond the float range",
       {{"picture", 1}, {"points", {point}}, {"rect", {10, 10, 50, -1e39}}},
       rejection("invalid", "box is not a number")},
      {"the points come before the box",
       {{"picture", 1}, {"points", {point, {1e39, 0, true}}}, {"rect", {10, 10, 50, -1e39}}},
       rejection("invalid", "point is not a number")},
      {"a two-element point", {{"picture", 1}, {"points", {{12, 30}}}}, "invalid args `points`"},
      {"keep as a number", {{"picture", 1}, {"points", {{12, 30, 1}}}}, "invalid args `points`"},
      {"a box of three numbers", {{"picture", 1}, {"points", {point}}, {"rect", {1, 2, 3}}}, "invalid args `rect`"},
      {"no picture", {{"points", {point}}}, "command ai_select_mask missing required key picture"},
      {"no points", {{"picture", 1}}, "command ai_select_mask missing required key points"},
  };
  for (const Case& c : cases) {
    Answer answer = mask(c.args);
    ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection) << c.name;
    // Argument errors answer a plain string, of which only the start is compared; the other
    // rejections are objects and must match in full.
    if (c.answer.is_string()) {
      EXPECT_TRUE(answer.text().starts_with(c.answer.get<std::string>())) << c.name << ": " << answer.text();
    } else {
      EXPECT_EQ(answer.reply->value, c.answer) << c.name;
    }
  }
}

TEST_F(AiCommands, ReleaseCancelsTheJobAndForgetsThePicture) {
  pretend_prepared();
  auto& state = t_.state<AiState>();
  const models::JobTicket running = state.job.start(3);
  Answer released = send("ai_release", json::object());
  ASSERT_EQ(released.reply->kind, Reply::Kind::json);
  EXPECT_TRUE(released.reply->value.is_null());
  EXPECT_TRUE(running.cancelled());
  EXPECT_EQ(state.job.running(), 3U);  // the job's own command takes it out
  EXPECT_FALSE(state.prepared.has_value());
  EXPECT_EQ(mask({{"picture", 1}, {"points", {{1, 1, true}}}}).reply->value,
            rejection("invalid", "that picture is not prepared"));
}

// Random JSON as the mask's arguments: every answer is a clean rejection,
// never a failure of the body.
json random_json(std::mt19937& random, int depth) {
  // Values 6 to 8 make arrays and objects. They are not drawn once depth is above 2, which ends
  // the recursion.
  std::uniform_int_distribution<int> pick(0, depth > 2 ? 5 : 8);
  switch (pick(random)) {
    case 0:
      return nullptr;
    case 1:
      return std::uniform_int_distribution<int>(0, 1)(random) == 1;
    case 2:
      return std::uniform_int_distribution<std::int64_t>(-5, 5000)(random);
    case 3: {
      // 1e39 and 1e300 mostly give values no float can hold, and 1e-300 gives ones that vanish to
      // zero as a float.
      const double magnitudes[] = {1.0, 1e3, 1e38, 1e39, 1e300, 1e-300};
      return std::uniform_real_distribution<double>(-1, 1)(random) * magnitudes[random() % 6];
    }
    case 4:
      // Reaches values above the signed 64-bit range, which JSON keeps as unsigned numbers.
      return std::uniform_int_distribution<std::uint64_t>(0, ~std::uint64_t{0})(random);
    case 5:
      return std::string(random() % 3, 'x');
    case 6:
    case 7: {
      json array = json::array();
      for (std::size_t n = random() % 6; n > 0; --n) array.push_back(random_json(random, depth + 1));
      return array;
    }
    default: {
      const char* keys[] = {"x", "y", "keep", "picture", "points", "rect", "other"};
      json object = json::object();
      // A key drawn twice overwrites its earlier value, so the object may end up with fewer than n
      // entries.
      for (std::size_t n = random() % 5; n > 0; --n) object[keys[random() % 7]] = random_json(random, depth + 1);
      return object;
    }
  }
}

TEST_F(AiCommands, RandomMaskArgumentsAreRejectedCleanly) {
  // Without a prepared picture, requests naming picture 1 would stop at that check and never reach
  // the model step.
  pretend_prepared();
  // The fixed seed makes a failing case come back on the next run with the same standard library.
  std::mt19937 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    json args = json::object();
    if (random() % 8 != 0) args["picture"] = random() % 2 == 0 ? json(1) : random_json(random, 1);
    if (random() % 8 != 0) {
      json points = json::array();
      for (std::size_t n = random() % 4; n > 0; --n) {
        // Half the points have the right outer shape with random coordinates, so that some cases
        // get past the argument parser.
        points.push_back(random() % 2 == 0 ? json::array({random_json(random, 2), random_json(random, 2), true})
                                           : random_json(random, 1));
      }
      args["points"] = random() % 6 == 0 ? random_json(random, 1) : points;
    }
    if (random() % 2 == 0) args["rect"] = random_json(random, 1);
    Answer answer = mask(args);
    ASSERT_TRUE(answer.reply) << args.dump();
    ASSERT_EQ(answer.reply->kind, Reply::Kind::rejection) << args.dump();
    const json& value = answer.reply->value;
    // A string is an argument error; an object of kind "failed" would mean the body itself broke
    // down.
    ASSERT_TRUE(value.is_string() || value["kind"] != "failed") << args.dump() << " " << answer.text();
  }
}

}  // namespace
}  // namespace marrowlace::core
