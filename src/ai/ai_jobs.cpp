/*
 * Runs the picture tools' models on one shared state. The job frame claims the job slot; a task
 * prepares its input and hands a closure to `run_tool`, which takes the sessions lock, gets the
 * session and registers a handle through which a cancel can end the run; the task then turns the
 * output into its answer. Mask requests have no job and read the picture an earlier prepare kept.
 * Where locks nest, the order is sessions, prepared picture, failures; keep to it, or two requests
 * can deadlock.
 */
#include "ai/ai_jobs.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "ai/ai_answer.h"
#include "base/diagnostics.h"

namespace marrowlace::ai {

namespace {

using models::cancelled;
using models::ErrorKind;
using models::milliseconds_since;
using models::ModelError;
using models::ModelResult;

// The enum value is the index into the sessions, the failures and the manifest's entries alike, so
// all three must keep the same order.
std::size_t slot(AiTool tool) { return static_cast<std::size_t>(tool); }

// The request's RGBA part (a removal's mask bytes follow it).
std::span<const std::uint8_t> rgba_of(const models::PictureRequest& request) {
  // Starting from a size_t keeps the product from wrapping at 32 bits on a 64-bit build. `first`
  // does not check its count, so the request must hold at least that many bytes.
  return std::span(request.bytes).first(std::size_t{request.width} * request.height * 4);
}

// A failed model step of a cancelled job answers "cancelled".
ModelError failure_of(const models::JobTicket& ticket, ModelError error) {
  return ticket.cancelled() ? cancelled() : std::move(error);
}

}  // namespace

ModelResult<const models::Session*> ensure_session(AiState& state, const AiSetup& setup, AiTool tool) {
  auto& session = state.sessions.at(slot(tool));
  // The pointer leads into the state's own slot, so it is good only while the caller keeps the
  // sessions lock: `release_ai` empties the slot under that lock.
  if (session) return &*session;
  {
    // The inner block gives the failures lock back before the slow load, and before the failure
    // path below takes it again.
    std::lock_guard failures(state.failures_lock);
    if (const auto& failure = state.failures.at(slot(tool))) return *failure;
  }
  auto resources = setup.resource_folder();
  if (!resources) return models::unavailable("no resource folder: " + resources.error().message);
  const int threads = models::model_thread_count();
  const auto start = std::chrono::steady_clock::now();
  auto loaded = load_ai_model(resources.value() / "subject", resources.value() / "ai", setup.models->entry(slot(tool)),
                              tool, threads, setup.runtime);
  const std::string name(tool_name(tool));
  if (!loaded) {
    diagnostic(name + " unavailable: " + loaded.error().message);
    std::lock_guard failures(state.failures_lock);
    state.failures.at(slot(tool)) = loaded.error();
    return loaded.error();
  }
  diagnostic(name + " model loaded in " + std::to_string(milliseconds_since(start)) + " ms (" +
             std::to_string(threads) + " threads)");
  session.emplace(std::move(loaded).value());
  return &*session;
}

ModelResult<std::vector<float>> run_tool(AiState& state, const AiSetup& setup, AiTool tool,
                                         const models::JobTicket& ticket, const ModelRun& run) {
  std::lock_guard sessions(state.sessions_lock);
  // Checked after the wait for the lock, which can last as long as another job's run: a job
  // cancelled in the queue must not load a model.
  if (ticket.cancelled()) return cancelled();
  auto session = ensure_session(state, setup, tool);
  if (!session) return session.error();
  const models::Session& loaded = *session.value();
  auto created = models::RunHandle::create(loaded.runtime());
  if (!created) return created.error();
  // The run ender captures its own reference, so the handle lives as long as the ender does, even
  // after this function has returned.
  const std::shared_ptr<models::RunHandle> handle = created.value();
  // Registered before the flag is read: a cancel before this line is seen
  // below, one after it finds the handle and ends the run.
  state.job.set_run_ender(ticket, [handle] { handle->terminate(); });
  if (ticket.cancelled()) return cancelled();
  const auto start = std::chrono::steady_clock::now();
  auto output = run(loaded, *handle);
  diagnostic(std::string(tool_name(tool)) + " ran in " + std::to_string(milliseconds_since(start)) + " ms");
  return output;
}

template <typename T>
ModelResult<T> run_ai_job(AiState& state, std::uint32_t job, std::string_view stop_message,
                          const std::function<ModelResult<T>(const models::JobTicket&)>& task) {
  const models::JobTicket ticket = state.job.start(job);
  // The answer starts out as the stop message, so the catch branches need only log, and an
  // exception's own text goes to the diagnostics and not to the caller.
  ModelResult<T> answer = models::failed(std::string(stop_message));
  try {
    answer = task(ticket);
  } catch (const std::exception& e) {
    diagnostic(std::string("AI tool stopped: ") + e.what());
  } catch (...) {
    diagnostic("AI tool stopped");
  }
  // Reached after a caught exception too; without that the slot would go on naming a job that has
  // ended.
  state.job.finish(ticket);
  return answer;
}

// The template's body is in this source file, so each result type needs an instantiation here; a
// call with another type would compile elsewhere but fail to link.
template ModelResult<Done> run_ai_job(AiState&, std::uint32_t, std::string_view,
                                      const std::function<ModelResult<Done>(const models::JobTicket&)>&);
template ModelResult<Bytes> run_ai_job(AiState&, std::uint32_t, std::string_view,
                                       const std::function<ModelResult<Bytes>(const models::JobTicket&)>&);

ModelResult<Done> prepare_select(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                 const models::JobTicket& ticket) {
  auto input = prepare_select_input(request.bytes, request.width, request.height);
  const auto& entry = setup.models->entry(slot(AiTool::select_encoder));
  auto output = run_tool(state, setup, AiTool::select_encoder, ticket,
                         [&](const models::Session& session, const models::RunHandle& run) {
                           // The closure may give its input away because `run_tool` calls it at
                           // most once.
                           return run_select_encoder(session, entry, std::move(input), run);
                         });
  if (!output) return failure_of(ticket, output.error());
  // The job number is kept as the key by which later mask requests name this picture.
  return keep_prepared(state, ticket, {std::move(output).value(), request.width, request.height, request.job});
}

ModelResult<Done> keep_prepared(AiState& state, const models::JobTicket& ticket, PreparedPicture picture) {
  if (ticket.cancelled()) return cancelled();
  std::lock_guard prepared(state.prepared_lock);
  state.prepared = std::move(picture);
  return Done{};
}

ModelResult<Bytes> select_mask(AiState& state, const AiSetup& setup, const MaskRequest& request) {
  std::lock_guard sessions(state.sessions_lock);
  // The sessions lock alone would not do: `keep_prepared` replaces the picture under this lock
  // only, after its run has released the sessions, while the decoder here still reads the encoder
  // output in place.
  std::lock_guard prepared_lock(state.prepared_lock);
  const auto& prepared = state.prepared;
  // Once prepare 2 has succeeded, a request that still names picture 1 is refused rather than
  // answered from the wrong picture.
  if (!prepared || prepared->job != request.picture) {
    return ModelError{ErrorKind::invalid, "that picture is not prepared"};
  }
  // The prompt is checked before the session is asked for, so a bad request is refused without
  // loading the decoder.
  if (auto checked = check_select_prompt(request.points, request.box); !checked) return checked.error();
  const SelectPrompt prompt = encode_select_prompt(request.points, request.box, prepared->width, prepared->height);
  auto session = ensure_session(state, setup, AiTool::select_decoder);
  if (!session) return session.error();
  auto decoded = run_select_decoder(*session.value(), setup.models->entry(slot(AiTool::select_decoder)),
                                    prepared->encoder_output, prompt, prepared->width, prepared->height);
  if (!decoded) return decoded.error();
  return write_ai_answer(prepared->width, prepared->height, 1, decoded.value().score,
                         mask_from_logits(decoded.value().logits));
}

ModelResult<Bytes> outline_picture(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                   const models::JobTicket& ticket) {
  // The padded size and the frame are kept because the finishing step needs them again to get back
  // to the picture's own size.
  const OutlineInput input = prepare_outline_input(rgba_of(request), request.width, request.height);
  const auto& entry = setup.models->entry(slot(AiTool::outline));
  auto output = run_tool(state, setup, AiTool::outline, ticket,
                         [&](const models::Session& session, const models::RunHandle& run) {
                           return run_outline(session, entry, input.values, input.padded, run);
                         });
  if (!output) return failure_of(ticket, output.error());
  return write_ai_answer(request.width, request.height, 1, 0.0F,
                         finish_outline(output.value(), input.padded, input.frame, request.width, request.height));
}

ModelResult<Bytes> upscale_picture(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                   const models::JobTicket& ticket) {
  const auto rgba = rgba_of(request);
  const auto input = upscale_input(rgba, request.width, request.height);
  const auto& entry = setup.models->entry(slot(AiTool::upscale));
  auto output = run_tool(state, setup, AiTool::upscale, ticket,
                         [&](const models::Session& session, const models::RunHandle& run) {
                           return run_upscale(session, entry, input, request.width, request.height, run);
                         });
  if (!output) return failure_of(ticket, output.error());
  // A 100 by 50 picture answers as 400 by 200 with 4 channels, so 320000 pixel bytes follow the
  // header.
  return write_ai_answer(request.width * 4, request.height * 4, 4, 0.0F,
                         finish_upscale(output.value(), rgba, request.width, request.height));
}

ModelResult<Bytes> remove_object(AiState& state, const AiSetup& setup, const models::PictureRequest& request,
                                 const models::JobTicket& ticket) {
  const auto rgba = rgba_of(request);
  // Everything behind the RGBA part is the mask: a 64 by 64 request has 16384 picture bytes, then
  // 4096 mask bytes.
  const auto mask = std::span(request.bytes).subspan(rgba.size());
  const RemoveInput input = prepare_remove_input(rgba, mask, request.width, request.height);
  if (input.marked == 0) return write_ai_answer(request.width, request.height, 4, 0.0F, rgba);
  const auto& entry = setup.models->entry(slot(AiTool::remove_object));
  auto output = run_tool(state, setup, AiTool::remove_object, ticket,
                         [&](const models::Session& session, const models::RunHandle& run) {
                           return run_remove_object(session, entry, input.picture, input.mask, run);
                         });
  if (!output) return failure_of(ticket, output.error());
  return write_ai_answer(request.width, request.height, 4, 0.0F,
                         composite_removal(output.value(), rgba, mask, request.width, request.height, input.frame));
}

void release_ai(AiState& state) {
  {
    // A model run holds this lock, so the release waits for it to end before its session is
    // destroyed. The three locks are taken one after another, not nested.
    std::lock_guard sessions(state.sessions_lock);
    for (auto& session : state.sessions) session.reset();
  }
  {
    std::lock_guard prepared(state.prepared_lock);
    state.prepared.reset();
  }
  std::lock_guard failures(state.failures_lock);
  for (auto& failure : state.failures) failure.reset();
}

}  // namespace marrowlace::ai
