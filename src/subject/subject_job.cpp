/*
 * Runs one background-removal job at a time against a model that is loaded on first use and kept
 * in the shared state. The entry point takes a ticket for the job slot, runs the body and turns an
 * exception into an ordinary failure; the body waits for the session lock, loads or reuses the
 * model, prepares the input, runs it and encodes the mask. The session lock covers the model's
 * whole use, while a smaller lock guards the remembered load failure. Cancelling goes through the
 * job slot, which needs neither lock.
 */
#include "subject/subject_job.h"

#include <chrono>
#include <exception>
#include <utility>

#include "base/diagnostics.h"
#include "models/resample.h"
#include "models/subject_answer.h"

namespace marrowlace::subject {

namespace {

using models::cancelled;
using models::ErrorKind;
using models::milliseconds_since;
using models::ModelError;
using models::ModelResult;

// The model of the state, loaded by this job when it is not yet; a failure
// of the file, the runtime or the session is remembered. Called with the
// session lock held.
ModelResult<const models::SubjectModel*> loaded_model(SubjectState& state, const SubjectSetup& setup,
                                                      const Progress& progress) {
  // The pointer stays valid while the caller holds the session lock, because a release drops the
  // model only under that lock.
  if (state.session) return &*state.session;
  {
    std::lock_guard failure(state.failure_lock);
    if (state.failure) return *state.failure;
  }
  progress("loading", 0.1F);
  auto resources = setup.resource_folder();
  // Returned without being stored, so the next request looks for the folder again.
  if (!resources) return ModelError{ErrorKind::unavailable, "no resource folder: " + resources.error().message};
  const auto folder = resources.value() / "subject";
  const int threads = models::model_thread_count();
  const auto start = std::chrono::steady_clock::now();
  auto model = models::create_subject_session(folder, setup.model, threads, [&] { return setup.runtime(folder); });
  if (!model) {
    diagnostic("subject model unavailable: " + model.error().message);
    std::lock_guard failure(state.failure_lock);
    // Later requests get this same error without touching the file again until a release clears
    // it.
    state.failure = model.error();
    return model.error();
  }
  diagnostic("subject model loaded in " + std::to_string(milliseconds_since(start)) + " ms (" +
             std::to_string(threads) + " threads)");
  state.session.emplace(std::move(model).value());
  return &*state.session;
}

}  // namespace

std::vector<float> prepare_subject_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                                         std::uint64_t side, const models::subject::ChannelScaling& scaling) {
  // Widened before multiplying: 70000 × 70000 pixels would overflow 32 bits. The span must hold
  // four bytes for each pixel.
  const std::size_t pixels = std::size_t{width} * height;
  std::vector<float> planes(3 * pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const float alpha = static_cast<float>(rgba[4 * i + 3]) / 255.0F;
    for (std::size_t c = 0; c < 3; ++c) {
      // Black at alpha 128 becomes 0 × 0.502 + 0.498, a mid grey. Composing comes before
      // resampling so that the hidden colour of transparent pixels cannot bleed into their
      // neighbours.
      planes[c * pixels + i] = static_cast<float>(rgba[4 * i + c]) / 255.0F * alpha + (1.0F - alpha);
    }
  }
  auto input = models::resample_plane(planes, 3, width, height, side, side);
  const auto plane = static_cast<std::size_t>(side * side);
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < plane; ++i) {
      float& v = input[c * plane + i];
      v = (v - scaling.mean[c]) / scaling.deviation[c];
    }
  }
  return input;
}

ModelResult<std::vector<float>> run_subject_model(const models::SubjectModel& model, std::vector<float> input,
                                                  const models::RunHandle& run) {
  const auto side = static_cast<std::int64_t>(model.input_size);
  const auto plane = static_cast<std::size_t>(side * side);
  // The tensor below claims the shape 1 × 3 × S × S, so the values must fill it exactly: for a
  // side of 4 that is 48 values in and 16 out.
  if (input.size() != 3 * plane) return ModelError{ErrorKind::invalid, "model input has the wrong size"};
  const models::FloatTensor tensor{{1, 3, side, side}, std::move(input)};
  auto output = model.session.run(model.input, tensor, model.output, run);
  if (!output) return output.error();
  auto values = std::move(output).value().values;
  if (values.size() != plane) {
    return models::failed("the model answered " + std::to_string(values.size()) + " values, expected " +
                          std::to_string(plane));
  }
  return values;
}

ModelResult<Bytes> run_subject_job(SubjectState& state, models::PictureRequest request, const models::JobTicket& ticket,
                                   const SubjectSetup& setup, const Progress& progress) {
  // Sent before waiting for the lock, so the caller hears from the job even while an older one is
  // still ending.
  progress("preparing", 0.05F);
  std::lock_guard session(state.session_lock);
  // The wait for the lock may have been long; a job cancelled meanwhile must not start a load.
  if (ticket.cancelled()) return cancelled();
  auto model = loaded_model(state, setup, progress);
  if (!model) return model.error();
  const models::SubjectModel& loaded = *model.value();

  const std::uint32_t width = request.width;
  const std::uint32_t height = request.height;
  auto input = prepare_subject_input(request.bytes, width, height, loaded.input_size, loaded.scaling);
  // Swapping with an empty vector gives the picture's memory back before the run, whereas clear()
  // would keep the capacity.
  Bytes().swap(request.bytes);

  auto run = models::RunHandle::create(loaded.session.runtime());
  if (!run) return run.error();
  const std::shared_ptr<models::RunHandle> handle = run.value();
  // The callback shares ownership of the handle, so a cancel from another thread cannot reach a
  // destroyed one.
  state.job.set_run_ender(ticket, [handle] { handle->terminate(); });
  // A cancel that came before the handle was registered had no run to terminate, so the flag is
  // read once more here.
  if (ticket.cancelled()) return cancelled();

  progress("finding", 0.2F);
  const auto start = std::chrono::steady_clock::now();
  auto output = run_subject_model(loaded, std::move(input), *handle);
  // Checked before the output's error, so that a run ended by a cancel answers "cancelled" and not
  // the failure that ending it may cause.
  if (ticket.cancelled()) return cancelled();
  if (!output) return output.error();
  diagnostic("subject found in " + std::to_string(milliseconds_since(start)) + " ms");

  progress("finishing", 0.9F);
  const auto mask = models::subject_mask_from_output(output.value(), loaded.input_size, width, height);
  progress("finishing", 1.0F);
  return models::write_subject_answer(mask);
}

ModelResult<Bytes> find_subject(SubjectState& state, models::PictureRequest request, const SubjectSetup& setup,
                                const Progress& progress) {
  const models::JobTicket ticket = state.job.start(request.job);
  // This answer stands only if the job throws before it can assign its own.
  ModelResult<Bytes> answer = models::failed("the subject finder stopped unexpectedly");
  try {
    answer = run_subject_job(state, std::move(request), ticket, setup, progress);
  } catch (const std::exception& e) {
    diagnostic(std::string("subject finder stopped: ") + e.what());
  } catch (...) {
    diagnostic("subject finder stopped");
  }
  // Reached after an exception too, since both handlers fall through to it.
  state.job.finish(ticket);
  return answer;
}

void release_subject(SubjectState& state) {
  // Comes first so that the running job ends early; otherwise the lock below would wait for its
  // whole run.
  state.job.cancel();
  {
    std::lock_guard session(state.session_lock);
    // A job holds a reference to the model while it has the session lock, so dropping the model
    // without the lock would leave that reference dangling.
    state.session.reset();
  }
  std::lock_guard failure(state.failure_lock);
  state.failure.reset();
}

}  // namespace marrowlace::subject
