#pragma once
// Inference sessions by the one recipe of every model family: built from the
// model bytes in memory, the chosen intra-op thread count, one inter-op
// thread, the runtime's default graph optimisation and its CPU provider.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/runtime/runtime_loader.h"

namespace marrowlace::models {

// Intra-op threads for `processors` usable processors (none: the system could
// not say): half of them, at least 1 and at most 6.
int thread_count_for(std::optional<unsigned> processors);

// The intra-op thread count for a new session on this machine.
int model_thread_count();

// The options of one model run, through which another thread ends the run.
class RunHandle {
 public:
  // The runtime's error text (kind "failed") when the options cannot be made.
  static ModelResult<std::shared_ptr<RunHandle>> create(const OnnxRuntime& runtime);
  RunHandle(const RunHandle&) = delete;
  RunHandle& operator=(const RunHandle&) = delete;
  ~RunHandle();

  // Ends the run under way (or the next one) as soon as the runtime can; safe
  // from any thread.
  void terminate();
  bool terminated() const { return terminated_.load(); }
  OrtRunOptions* options() const { return options_; }

 private:
  RunHandle(const OrtApi& api, OrtRunOptions* options) : api_(&api), options_(options) {}
  const OrtApi* api_;
  OrtRunOptions* options_;
  std::atomic<bool> terminated_{false};
};

// A float tensor given to or taken from a run.
struct FloatTensor {
  std::vector<std::int64_t> shape;
  std::vector<float> values;
};

// A float input of a run, read in place under its name.
struct InputView {
  std::string_view name;
  std::span<const std::int64_t> shape;
  std::span<const float> values;
};

// An output of a run under the name it was asked by.
struct NamedTensor {
  std::string name;
  FloatTensor tensor;
};

class Session {
 public:
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  const std::vector<std::string>& input_names() const { return inputs_; }
  const std::vector<std::string>& output_names() const { return outputs_; }
  int intra_threads() const { return intra_threads_; }
  const OnnxRuntime& runtime() const { return *runtime_; }

  // Runs the model with one float input and reads one float output. An
  // output name the model lacks: "the model has no output named {name}";
  // a run ended through the handle: "cancelled" (kind "cancelled"); other
  // failures carry the runtime's text, kind "failed".
  ModelResult<FloatTensor> run(std::string_view input, const FloatTensor& tensor, std::string_view output,
                               const RunHandle& handle) const;

  // The same for several outputs of one run, answered in the order asked.
  ModelResult<std::vector<FloatTensor>> run(std::string_view input, const FloatTensor& tensor,
                                            const std::vector<std::string>& outputs, const RunHandle& handle) const;

  // The same for several inputs; without a handle no one can end the run.
  ModelResult<std::vector<NamedTensor>> run(std::span<const InputView> inputs, const std::vector<std::string>& outputs,
                                            const RunHandle* handle) const;

 private:
  friend ModelResult<Session> create_session(const OnnxRuntime&, std::span<const std::uint8_t>, int, std::string_view);
  Session(const OnnxRuntime& runtime, OrtSession* session, int intra_threads);
  const OnnxRuntime* runtime_;
  OrtSession* session_;
  int intra_threads_;
  std::vector<std::string> inputs_;
  std::vector<std::string> outputs_;
};

// Builds a session from the model bytes; any failure is "{what} could not be
// opened: {runtime's text}", kind "unavailable".
ModelResult<Session> create_session(const OnnxRuntime& runtime, std::span<const std::uint8_t> model, int intra_threads,
                                    std::string_view what = "the model");

}  // namespace marrowlace::models
