/*
 * Builds inference sessions from model bytes and runs them on float tensors through the runtime's
 * C interface. create_session configures and opens the model and records its input and output
 * names; the two simpler run overloads narrow down to the last one, which checks the output names,
 * wraps the inputs, calls the runtime and copies the outputs out. A RunHandle given to a run lets
 * another thread end it, and its flag decides whether the answer is "cancelled". Runtime objects
 * are released on the error returns too, and a failed call's status is turned into text and
 * released by take_status_message.
 */
#include "models/runtime/session.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace marrowlace::models {
namespace {

// Owns one runtime object and releases it with the runtime's own function.
template <typename T>
class Owned {
 public:
  using Release = void (*)(T*);
  // The release function comes from the OrtApi table at run time, so it is stored beside the
  // value.
  explicit Owned(Release release) : release_(release) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (value_ != nullptr) release_(value_);
  }
  // For the runtime's create functions, which write the new object here. Call it only while empty,
  // since an object already held would be overwritten without being released.
  T** out() { return &value_; }
  T* get() const { return value_; }
  // Hands ownership to the caller; the null left behind makes the destructor do nothing.
  T* take() { return std::exchange(value_, nullptr); }

 private:
  Release release_;
  T* value_ = nullptr;
};

ModelError not_opened(std::string_view what, const std::string& message) {
  return unavailable(std::string(what) + " could not be opened: " + message);
}

// The names of the session's inputs or outputs, in the model's order.
using NameCount = OrtStatus*(ORT_API_CALL*)(const OrtSession*, size_t*);
using NameAt = OrtStatus*(ORT_API_CALL*)(const OrtSession*, size_t, OrtAllocator*, char**);
// Answers null on success, otherwise the status of the first failing call, which the caller must
// release. Names read before a failure stay in the vector.
OrtStatus* list_names(const OrtApi& api, const OrtSession* session, NameCount count, NameAt name_at,
                      std::vector<std::string>& names) {
  OrtAllocator* allocator = nullptr;
  if (OrtStatus* status = api.GetAllocatorWithDefaultOptions(&allocator)) return status;
  size_t n = 0;
  if (OrtStatus* status = count(session, &n)) return status;
  for (size_t i = 0; i < n; ++i) {
    char* name = nullptr;
    if (OrtStatus* status = name_at(session, i, allocator, &name)) return status;
    names.emplace_back(name);
    // The runtime allocated the name, so it goes back to the same allocator once copied. A failure
    // to free it does not spoil the list: its status is merely released.
    if (OrtStatus* freed = api.AllocatorFree(allocator, name)) api.ReleaseStatus(freed);
  }
  return nullptr;
}

// The values of one float output, copied out of the runtime's tensor.
ModelResult<FloatTensor> read_float_tensor(const OrtApi& api, const OrtValue* value, const std::string& name) {
  const auto runtime_failure = [&](OrtStatus* status) { return failed(take_status_message(api, status)); };
  Owned<OrtTensorTypeAndShapeInfo> info(api.ReleaseTensorTypeAndShapeInfo);
  if (OrtStatus* status = api.GetTensorTypeAndShape(value, info.out())) return runtime_failure(status);
  ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
  size_t rank = 0;
  size_t count = 0;
  if (OrtStatus* status = api.GetTensorElementType(info.get(), &type)) return runtime_failure(status);
  // The data is read through a float pointer below, so any other element type has to be turned
  // away first.
  if (type != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT) return failed("the model's output " + name + " is not float");
  if (OrtStatus* status = api.GetDimensionsCount(info.get(), &rank)) return runtime_failure(status);
  if (OrtStatus* status = api.GetTensorShapeElementCount(info.get(), &count)) return runtime_failure(status);
  FloatTensor result;
  // GetDimensions fills an array of the caller's, which must already have room for every
  // dimension: the shape {1, 1, 3, 3} has rank 4 and 9 elements.
  result.shape.resize(rank);
  if (OrtStatus* status = api.GetDimensions(info.get(), result.shape.data(), rank)) return runtime_failure(status);
  float* values = nullptr;
  // Read only; the runtime hands out its data through a mutable pointer.
  if (OrtStatus* status = api.GetTensorMutableData(const_cast<OrtValue*>(value), reinterpret_cast<void**>(&values))) {
    return runtime_failure(status);
  }
  // The values are copied because the tensor's memory goes when run releases the OrtValue.
  result.values.assign(values, values + count);
  return result;
}

}  // namespace

int thread_count_for(std::optional<unsigned> processors) {
  if (!processors) return 1;
  // Whole-number division, then the limits: 1 gives 0 and is raised to 1, 13 gives 6, and 32 gives
  // 16 and is lowered to 6.
  return static_cast<int>(std::clamp(*processors / 2, 1U, 6U));
}

int model_thread_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the processors this thread may run on, not those installed, so a process confined to 4
  // of 32 gets 2 threads. If the system cannot say, the answer is 1.
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return thread_count_for(std::nullopt);
  return thread_count_for(static_cast<unsigned>(CPU_COUNT(&set)));
}

ModelResult<std::shared_ptr<RunHandle>> RunHandle::create(const OnnxRuntime& runtime) {
  const OrtApi& api = runtime.api();
  OrtRunOptions* options = nullptr;
  if (OrtStatus* status = api.CreateRunOptions(&options)) return failed(take_status_message(api, status));
  // The constructor is private, out of reach of std::make_shared, so the object is made with new
  // here.
  return std::shared_ptr<RunHandle>(new RunHandle(api, options));
}

RunHandle::~RunHandle() { api_->ReleaseRunOptions(options_); }

void RunHandle::terminate() {
  // The flag is set before the runtime is told, so a run that fails because of this call already
  // finds terminated() true and answers "cancelled". Nothing resets the flag or the option: a
  // handle once ended stays ended, and the next run needs a new one.
  terminated_.store(true);
  if (OrtStatus* status = api_->RunOptionsSetTerminate(options_)) api_->ReleaseStatus(status);
}

Session::Session(const OnnxRuntime& runtime, OrtSession* session, int intra_threads)
    : runtime_(&runtime), session_(session), intra_threads_(intra_threads) {}

Session::Session(Session&& other) noexcept
    : runtime_(other.runtime_),
      session_(std::exchange(other.session_, nullptr)),
      intra_threads_(other.intra_threads_),
      inputs_(std::move(other.inputs_)),
      outputs_(std::move(other.outputs_)) {}

Session& Session::operator=(Session&& other) noexcept {
  if (this != &other) {
    // The session held so far is released through the runtime it came from, so this must come
    // before runtime_ is replaced.
    if (session_ != nullptr) runtime_->api().ReleaseSession(session_);
    runtime_ = other.runtime_;
    session_ = std::exchange(other.session_, nullptr);
    intra_threads_ = other.intra_threads_;
    inputs_ = std::move(other.inputs_);
    outputs_ = std::move(other.outputs_);
  }
  return *this;
}

Session::~Session() {
  if (session_ != nullptr) runtime_->api().ReleaseSession(session_);
}

ModelResult<Session> create_session(const OnnxRuntime& runtime, std::span<const std::uint8_t> model, int intra_threads,
                                    std::string_view what) {
  const OrtApi& api = runtime.api();
  // The first session built in the process creates the environment here; a failure to do so is
  // reported as a failure to open this model.
  auto env = runtime.environment();
  if (!env) return not_opened(what, env.error().message);
  const auto failed_with = [&](OrtStatus* status) { return not_opened(what, take_status_message(api, status)); };
  Owned<OrtSessionOptions> options(api.ReleaseSessionOptions);
  if (OrtStatus* status = api.CreateSessionOptions(options.out())) return failed_with(status);
  if (OrtStatus* status = api.SetIntraOpNumThreads(options.get(), intra_threads)) return failed_with(status);
  if (OrtStatus* status = api.SetInterOpNumThreads(options.get(), 1)) return failed_with(status);
  Owned<OrtSession> session(api.ReleaseSession);
  if (OrtStatus* status =
          api.CreateSessionFromArray(env.value(), model.data(), model.size(), options.get(), session.out())) {
    return failed_with(status);
  }
  // From here on the Session owns the runtime's object, so the error returns below release it
  // through the destructor. take() keeps the local owner from releasing it as well.
  Session built(runtime, session.take(), intra_threads);
  if (OrtStatus* status =
          list_names(api, built.session_, api.SessionGetInputCount, api.SessionGetInputName, built.inputs_)) {
    return failed_with(status);
  }
  if (OrtStatus* status =
          list_names(api, built.session_, api.SessionGetOutputCount, api.SessionGetOutputName, built.outputs_)) {
    return failed_with(status);
  }
  return built;
}

ModelResult<FloatTensor> Session::run(std::string_view input, const FloatTensor& tensor, std::string_view output,
                                      const RunHandle& handle) const {
  auto answers = run(input, tensor, std::vector<std::string>{std::string(output)}, handle);
  if (!answers) return answers.error();
  // A successful run answers one tensor for each name asked, so with one name front() exists.
  return std::move(answers.value().front());
}

ModelResult<std::vector<FloatTensor>> Session::run(std::string_view input, const FloatTensor& tensor,
                                                   const std::vector<std::string>& outputs,
                                                   const RunHandle& handle) const {
  // The view borrows the caller's tensor and name, which is enough because the run is over before
  // this function returns.
  const InputView view{input, tensor.shape, tensor.values};
  auto answers = run(std::span(&view, 1), outputs, &handle);
  if (!answers) return answers.error();
  std::vector<FloatTensor> tensors;
  for (auto& answer : answers.value()) tensors.push_back(std::move(answer.tensor));
  return tensors;
}

ModelResult<std::vector<NamedTensor>> Session::run(std::span<const InputView> inputs,
                                                   const std::vector<std::string>& outputs,
                                                   const RunHandle* handle) const {
  for (const auto& name : outputs) {
    // Checked before anything is created, so this return has nothing to release and the message
    // can give the missing name.
    if (std::ranges::find(outputs_, name) == outputs_.end()) return failed("the model has no output named " + name);
  }
  const OrtApi& api = runtime_->api();
  const auto ended = [&] { return handle != nullptr && handle->terminated(); };
  auto runtime_failure = [&](OrtStatus* status) -> ModelError {
    // The text is taken even when it will not be used, because that also releases the status.
    std::string text = take_status_message(api, status);
    if (ended()) return {ErrorKind::cancelled, "cancelled"};
    return failed(std::move(text));
  };
  Owned<OrtMemoryInfo> memory(api.ReleaseMemoryInfo);
  if (OrtStatus* status = api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, memory.out())) {
    return runtime_failure(status);
  }
  std::vector<std::string> input_texts;
  // Filled with nulls so that release_inputs can run after a failure half way and skip the inputs
  // not yet created.
  std::vector<OrtValue*> in(inputs.size(), nullptr);
  const auto release_inputs = [&] {
    for (OrtValue* value : in) {
      if (value != nullptr) api.ReleaseValue(value);
    }
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // A string_view need not end in a null character, which the C interface requires, so each name
    // is copied. The pointers are collected only in a later loop, since the vector may move its
    // strings while it grows.
    input_texts.emplace_back(inputs[i].name);
    // The runtime only reads an input tensor; it takes a mutable pointer by its signature.
    auto* data = const_cast<float*>(inputs[i].values.data());
    // The tensor wraps the caller's memory without a copy, so that memory must outlive the run.
    // The length is in bytes: 27 floats make 108.
    if (OrtStatus* status = api.CreateTensorWithDataAsOrtValue(
            memory.get(), data, inputs[i].values.size() * sizeof(float), inputs[i].shape.data(), inputs[i].shape.size(),
            ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &in[i])) {
      release_inputs();
      return runtime_failure(status);
    }
  }
  std::vector<const char*> input_names;
  for (const auto& name : input_texts) input_names.push_back(name.c_str());
  std::vector<const char*> output_names;
  for (const auto& name : outputs) output_names.push_back(name.c_str());
  // A null entry asks the runtime to allocate that output itself; it is then ours to release.
  std::vector<OrtValue*> out(outputs.size(), nullptr);
  const auto release_all = [&] {
    release_inputs();
    for (OrtValue* value : out) {
      if (value != nullptr) api.ReleaseValue(value);
    }
  };
  // The same pointers as const, as Run expects them; ownership stays with in.
  const std::vector<const OrtValue*> given(in.begin(), in.end());
  if (OrtStatus* status = api.Run(session_, handle != nullptr ? handle->options() : nullptr, input_names.data(),
                                  given.data(), given.size(), output_names.data(), output_names.size(), out.data())) {
    release_all();
    return runtime_failure(status);
  }
  // The run can finish normally just as another thread ends it. Its outputs are then dropped, so
  // the caller still gets the cancellation it asked for.
  if (ended()) {
    release_all();
    return ModelError{ErrorKind::cancelled, "cancelled"};
  }
  std::vector<NamedTensor> results;
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto result = read_float_tensor(api, out[i], outputs[i]);
    if (!result) {
      // One unreadable output fails the whole run; the results gathered so far are dropped.
      release_all();
      return result.error();
    }
    results.push_back({outputs[i], std::move(result).value()});
  }
  release_all();
  return results;
}

}  // namespace marrowlace::models
