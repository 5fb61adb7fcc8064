#include "ai/ai_jobs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "ai/testing/stand_ins.h"
#include "models/runtime/job_test_support.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::ai {
namespace {

using models::ErrorKind;

// The side of the pictures: each pixel is one embedding cell of the stand-in encoder.
constexpr std::uint32_t kSide = 64;
// 0.875 is seven eighths, exact in binary, so the score can be compared for equality after its
// trip through the answer.
constexpr float kScore = 0.875F;

class AiJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    manifest_ = models::AI_MANIFEST();
    auto& encoder = manifest_.models.select_encoder;
    auto& decoder = manifest_.models.select_decoder;
    encoder_ = testing::select_encoder_stand_in(encoder.inputs[0], encoder.outputs[0]);
    decoder_ = testing::select_decoder_stand_in(decoder.inputs, decoder.outputs, 1.0F, kScore);
    encoder.file = "encoder-stand-in.onnx";
    encoder.sha256 = models::sha256_hex(encoder_);
    decoder.file = "decoder-stand-in.onnx";
    decoder.sha256 = models::sha256_hex(decoder_);
    auto& remover = manifest_.models.remove_object;
    remover_ = testing::remove_stand_in(remover.inputs, remover.outputs.at(0));
    remover.file = "remove-stand-in.onnx";
    remover.sha256 = models::sha256_hex(remover_);
    setup_.resource_folder = folder_.lookup();
    // This is a pointer to the fixture's manifest, so a test that edits `manifest_` later changes
    // what the next load looks for.
    setup_.models = &manifest_;
    setup_.runtime = models::fetched_runtime;
  }

  // Kept out of `SetUp` so that a test can run with the files missing, or swap a model's bytes
  // before they are written.
  void install() {
    folder_.write("ai/encoder-stand-in.onnx", encoder_);
    folder_.write("ai/decoder-stand-in.onnx", decoder_);
    folder_.write("ai/remove-stand-in.onnx", remover_);
  }

  // Goes through the job frame, so the slot is claimed and freed as in a command; `job` also
  // becomes the number by which `mask` names the picture.
  models::ModelResult<Done> prepare(std::uint32_t job) {
    const auto request = models::half_black(job, kSide);
    return run_ai_job<Done>(state_, job, "the AI tool stopped unexpectedly", [&](const models::JobTicket& ticket) {
      return prepare_select(state_, setup_, request, ticket);
    });
  }

  // Calls the task directly, since a mask request claims no job slot.
  models::ModelResult<Bytes> mask(std::uint32_t picture, std::vector<SelectPoint> points,
                                  std::optional<SelectBox> box = std::nullopt) {
    return select_mask(state_, setup_, {picture, std::move(points), box});
  }

  models::ResourceFolder folder_{"ai"};
  models::ai::Manifest manifest_;
  models::Bytes encoder_;
  models::Bytes decoder_;
  models::Bytes remover_;
  AiSetup setup_;
  AiState state_;
};

// The answer's pixels: 255 on the half of the first point, 0 on the other.
void expect_half(const Bytes& answer, bool left) {
  // The size, 20 + 4096 = 4116, is asserted first because the lines below index into the bytes. A
  // failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(answer.size(), 20U + kSide * kSide);
  EXPECT_EQ(std::string(answer.begin(), answer.begin() + 4), "VQI1");
  // Bytes 4, 8 and 12 are the low bytes of the little-endian width, height and channels, so 64, 64
  // and 1 show up there directly.
  EXPECT_EQ(answer[4], kSide);
  EXPECT_EQ(answer[8], kSide);
  EXPECT_EQ(answer[12], 1);
  float score = 0;
  std::memcpy(&score, answer.data() + 16, 4);
  EXPECT_EQ(score, kScore);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      // With `left` true, column 31 must be 255 and column 32 must be 0; with `left` false the two
      // swap.
      ASSERT_EQ(answer[20 + y * kSide + x], (x < kSide / 2) == left ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_F(AiJobs, PreparesOnceThenAnswersAMaskForEachPrompt) {
  install();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(prepare(1));
  auto left = mask(1, {{10, 10, true}});
  ASSERT_TRUE(left) << left.error().message;
  expect_half(left.value(), true);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[marrowlace] Smart Select (picture) model loaded in "), std::string::npos) << log;
  EXPECT_NE(log.find("[marrowlace] Smart Select (picture) ran in "), std::string::npos) << log;
  // The mask request reaches `ensure_session` without `run_tool`, so only a load line is looked
  // for here, not a run line.
  EXPECT_NE(log.find("[marrowlace] Smart Select (click) model loaded in "), std::string::npos) << log;
  EXPECT_FALSE(state_.job.running());

  // A box alone; its first corner lies on the white half.
  auto right = mask(1, {}, SelectBox{60, 60, 40, 5});
  ASSERT_TRUE(right) << right.error().message;
  // The first corner's 60 lies past the middle at 32, so the right half is expected.
  expect_half(right.value(), false);

  // The first pair has a good prompt for a picture that was not prepared, the second a prepared
  // picture with an empty prompt. Both give the same kind, so the messages are compared separately
  // below.
  for (const auto& [picture, points] :
       {std::pair{2U, std::vector<SelectPoint>{{1, 1, true}}}, std::pair{1U, std::vector<SelectPoint>{}}}) {
    auto refused = mask(picture, points);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ErrorKind::invalid);
  }
  EXPECT_EQ(mask(2, {{1, 1, true}}).error().message, "that picture is not prepared");
  EXPECT_EQ(mask(1, {}).error().message, "give at least one point or a box");

  // The release drops the prepared picture too, so number 1, which worked before, is now refused.
  release_ai(state_);
  EXPECT_EQ(mask(1, {{1, 1, true}}).error().message, "that picture is not prepared");
}

// A missing model: the load's error and one line; then the same error with
// no disk read and no line; after the release the load is tried again.
TEST_F(AiJobs, RemembersAFailedLoadUntilTheRelease) {
  ::testing::internal::CaptureStderr();
  auto missing = prepare(1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ErrorKind::unavailable);
  EXPECT_EQ(missing.error().message, "encoder-stand-in.onnx is missing");
  // The whole output is compared, so a second line, such as one from a run, would fail the test.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[marrowlace] Smart Select (picture) unavailable: encoder-stand-in.onnx is missing\n");

  install();  // not looked at again before the release
  ::testing::internal::CaptureStderr();
  auto again = prepare(2);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, ErrorKind::unavailable);
  EXPECT_EQ(again.error().message, "encoder-stand-in.onnx is missing");
  // `ensure_session` writes a line after each load, failed or not, so silence shows that no second
  // load was tried.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  release_ai(state_);
  EXPECT_TRUE(prepare(3));
}

TEST_F(AiJobs, AMissingResourceFolderIsNotRemembered) {
  install();
  setup_.resource_folder = []() -> models::ModelResult<std::filesystem::path> {
    return models::unavailable("the program's own folder could not be found");
  };
  auto answer = prepare(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message, "no resource folder: the program's own folder could not be found");
  setup_.resource_folder = folder_.lookup();
  // This succeeds with no release in between, which shows that the first failure was not stored.
  EXPECT_TRUE(prepare(2));
}

TEST_F(AiJobs, AModelTheRuntimeRefusesIsRememberedWithTheToolsName) {
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4};
  folder_.write("ai/encoder-stand-in.onnx", junk);
  // The hash is made to match the junk, so a mismatch cannot be the reason for the refusal and the
  // error must come from opening the model.
  manifest_.models.select_encoder.sha256 = models::sha256_hex(junk);
  auto answer = prepare(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::unavailable);
  // `rfind` with position 0 tests for a prefix; the text behind it is left open.
  EXPECT_EQ(answer.error().message.rfind("Smart Select (picture) could not be opened: ", 0), 0U)
      << answer.error().message;
  EXPECT_TRUE(state_.failures[0].has_value());
}

// Cancelled while another request holds the sessions: the job answers
// "cancelled" once it has the lock, loading nothing.
TEST_F(AiJobs, ACancelWhileWaitingForTheSessionsLoadsNothing) {
  install();
  models::ModelResult<Done> answer = Done{};
  {
    // With the lock held here, the job's thread claims its slot and then stops at the lock in
    // `run_tool`.
    std::unique_lock held(state_.sessions_lock);
    // The loop below waits until the slot names job 3; a cancel sent earlier would find no such
    // job to mark.
    std::thread job([&] { answer = prepare(3); });
    while (state_.job.running() != 3U) std::this_thread::yield();
    state_.job.cancel(4);  // another job's number changes nothing
    state_.job.cancel(3);
    // Unlocked before the join, as the job cannot end without this lock and the join would wait
    // forever.
    held.unlock();
    job.join();
  }
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::cancelled);
  EXPECT_EQ(answer.error().message, "cancelled");
  // The empty slot shows that the ticket was read after the lock was won and before the session
  // was asked for.
  EXPECT_FALSE(state_.sessions[0].has_value());
}

// Cancelled during the load: the load finishes and the session stays; the
// job stops before its run.
TEST_F(AiJobs, ACancelDuringALoadKeepsTheSession) {
  install();
  const auto runtime = setup_.runtime;
  // The load calls this function, so wrapping it puts the cancel between the two ticket checks of
  // `run_tool`.
  setup_.runtime = [&](const std::filesystem::path& folder) {
    state_.job.cancel();
    return runtime(folder);
  };
  auto answer = prepare(1);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::cancelled);
  EXPECT_TRUE(state_.sessions[0].has_value());
  // A failed run returns before `keep_prepared`, so no picture is stored although the session is.
  EXPECT_FALSE(state_.prepared.has_value());
  setup_.runtime = runtime;
  EXPECT_TRUE(prepare(2));
}

// Cancelled as the encoder runs: the run is ended through its run options
// and the session serves the next request.
TEST_F(AiJobs, ACancelDuringARunEndsItAndTheSessionStaysUsable) {
  install();
  // `run_tool` is called without the job frame here, so the test has to start the ticket and
  // finish it itself.
  const models::JobTicket ticket = state_.job.start(5);
  const auto request = models::half_black(5, kSide);
  auto answer = run_tool(state_, setup_, AiTool::select_encoder, ticket,
                         [&](const models::Session& session, const models::RunHandle& run) {
                           // The run ender is registered by the time the closure is called, so the
                           // cancel reaches the handle at once, before the model starts.
                           state_.job.cancel(5);
                           EXPECT_TRUE(run.terminated());
                           return run_select_encoder(session, manifest_.models.select_encoder,
                                                     prepare_select_input(request.bytes, kSide, kSide), run);
                         });
  state_.job.finish(ticket);
  ASSERT_FALSE(answer);
  // `run_tool` passes on what the closure returns, so this "cancelled" comes from the encoder run
  // itself.
  EXPECT_EQ(answer.error().code, ErrorKind::cancelled);
  EXPECT_TRUE(prepare(6));
  EXPECT_TRUE(mask(6, {{1, 1, true}}));
}

// A removal cancelled while its model runs answers "cancelled", the run
// ended through its run options; the next removal is answered.
TEST_F(AiJobs, ARemovalCancelledMidRunAnswersCancelledAndTheNextRuns) {
  install();
  models::PictureRequest request = models::half_black(7, kSide);
  // Appends one mask byte a pixel. 255 marks each of them, so the removal below cannot take the
  // shortcut that answers without a model.
  request.bytes.resize(request.bytes.size() + kSide * kSide, 255);
  const models::JobTicket ticket = state_.job.start(7);
  const RemoveInput input = prepare_remove_input(std::span(request.bytes).first(kSide * kSide * 4),
                                                 std::span(request.bytes).subspan(kSide * kSide * 4), kSide, kSide);
  auto ended = run_tool(
      state_, setup_, AiTool::remove_object, ticket, [&](const models::Session& session, const models::RunHandle& run) {
        state_.job.cancel(7);
        return run_remove_object(session, manifest_.models.remove_object, input.picture, input.mask, run);
      });
  state_.job.finish(ticket);
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error().code, ErrorKind::cancelled);

  // The same picture and mask are sent again under a new number, on the session that the ended run
  // left behind.
  request.job = 8;
  auto answer = run_ai_job<Bytes>(state_, 8, "the AI tool stopped unexpectedly", [&](const models::JobTicket& next) {
    return remove_object(state_, setup_, request, next);
  });
  ASSERT_TRUE(answer) << answer.error().message;
  // 20 header bytes and 64 × 64 × 4 pixel bytes make 16404.
  EXPECT_EQ(answer.value().size(), 20U + kSide * kSide * 4);
}

// The manifest names an output the model does not have.
TEST_F(AiJobs, AnOutputTheModelLacksFailsTheRemoval) {
  auto& remover = manifest_.models.remove_object;
  // The model is rebuilt with another output name while the manifest entry keeps its own. With the
  // hash renewed the load still succeeds, and the mismatch shows only when the output is fetched.
  remover_ = testing::remove_stand_in(remover.inputs, "inpainted");
  remover.sha256 = models::sha256_hex(remover_);
  // Has to follow the rebuild, since it writes the bytes `remover_` holds at that moment.
  install();
  models::PictureRequest request = models::half_black(3, kSide);
  // 200 is above the mark limit of 128, so the model does run.
  request.bytes.resize(request.bytes.size() + kSide * kSide, 200);
  auto answer = run_ai_job<Bytes>(state_, 3, "the AI tool stopped unexpectedly", [&](const models::JobTicket& ticket) {
    return remove_object(state_, setup_, request, ticket);
  });
  ASSERT_FALSE(answer);
  // The ticket was not cancelled, so `failure_of` leaves the model's own error as it is.
  EXPECT_EQ(answer.error().code, ErrorKind::failed);
  EXPECT_EQ(answer.error().message, "the model has no output named output");
}

TEST_F(AiJobs, APrepareCancelledAfterItsEncoderKeepsTheEarlierPicture) {
  install();
  ASSERT_TRUE(prepare(1));
  const models::JobTicket ticket = state_.job.start(2);
  state_.job.cancel();
  // Calling the last step directly puts the cancel exactly between a finished encoder run and the
  // store. The sides of 8 and the number 2 differ from the kept picture's, so a wrong replacement
  // would show.
  auto kept = keep_prepared(state_, ticket, {std::vector<float>(kEmbeddingValues), 8, 8, 2});
  ASSERT_FALSE(kept);
  EXPECT_EQ(kept.error().code, ErrorKind::cancelled);
  ASSERT_TRUE(state_.prepared);
  EXPECT_EQ(state_.prepared->job, 1U);
  EXPECT_TRUE(mask(1, {{1, 1, true}}));
}

TEST_F(AiJobs, AJobThatStopsAnswersItsStopMessage) {
  auto answer = run_ai_job<Done>(
      state_, 9, "the AI tool stopped unexpectedly",
      [](const models::JobTicket&) -> models::ModelResult<Done> { throw std::runtime_error("out of memory"); });
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code, ErrorKind::failed);
  EXPECT_EQ(answer.error().message, "the AI tool stopped unexpectedly");
  EXPECT_FALSE(state_.job.running());
}

// The size checks before a run and the checks of the outputs after it.
TEST_F(AiJobs, RunsRefuseInputsAndOutputsOfTheWrongSize) {
  install();
  ASSERT_TRUE(prepare(1));
  // Slot 0 holds the encoder's session. The removal, upscale and outline calls below borrow it,
  // which works because their inputs are refused on size before the model is run.
  const auto& session = *state_.sessions[0];
  auto handle = models::RunHandle::create(session.runtime());
  ASSERT_TRUE(handle);
  auto encoder = run_select_encoder(session, manifest_.models.select_encoder, std::vector<float>(10), *handle.value());
  EXPECT_EQ(encoder.error().message, "Smart Select input has the wrong size");

  // This mask request is what loads the decoder into slot 1 for the next line.
  ASSERT_TRUE(mask(1, {{1, 1, true}}));
  const auto& decoder = *state_.sessions[1];
  const std::vector<float> embedding(kEmbeddingValues);
  const auto& entry = manifest_.models.select_decoder;
  // A prompt needs two coordinates for each label: the first one here is empty, the second has
  // three coordinates for two labels.
  for (const SelectPrompt& bad : {SelectPrompt{}, SelectPrompt{{1, 2, 3}, {1, 1}}}) {
    auto decoded = run_select_decoder(decoder, entry, embedding, bad, 4, 4);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, ErrorKind::invalid);
    EXPECT_EQ(decoded.error().message, "Smart Select prompt has the wrong size");
  }
  // Here the prompt is well formed, one point with one label, and the embedding of 5 values is at
  // fault; both cases share one message.
  auto short_embedding = run_select_decoder(decoder, entry, std::span(embedding).first(5), {{0, 0}, {1}}, 4, 4);
  EXPECT_EQ(short_embedding.error().message, "Smart Select prompt has the wrong size");

  const std::vector<float> few(10);
  EXPECT_EQ(run_remove_object(session, manifest_.models.remove_object, few, few, *handle.value()).error().message,
            "Remove object input has the wrong size");
  EXPECT_EQ(run_upscale(session, manifest_.models.upscale, few, 2, 2, *handle.value()).error().message,
            "upscale input has the wrong size");
  for (const ModelFrame padded : {ModelFrame{16, 8}, ModelFrame{16, 16}}) {
    auto outline = run_outline(session, manifest_.models.outline, few, padded, *handle.value());
    EXPECT_EQ(outline.error().code, ErrorKind::invalid);
    EXPECT_EQ(outline.error().message, "Outline input has the wrong size");
  }

  // A hand-made tensor is enough here, as no session is involved: an unknown name, a wrong count
  // of values and a match are tried in turn.
  std::vector<models::NamedTensor> outputs = {{"masks", {{1, 3}, {1, 2, 3}}}};
  EXPECT_EQ(take_named_output(outputs, "scores", 1).error().message, "the model has no output named scores");
  EXPECT_EQ(take_named_output(outputs, "masks", 4).error().message, "masks: 3 values, expected 4");
  EXPECT_EQ(take_named_output(outputs, "masks", 3).value(), (std::vector<float>{1, 2, 3}));
}

}  // namespace
}  // namespace marrowlace::ai
