/*
 * Records 16 kHz mono sound from the sound server's default source. Opening goes step by step:
 * connect, ask for the default source's name, look that source up, start the stream; when a step
 * fails, the destructor takes down what was made. Callbacks and state changes happen only while
 * run_once turns the main loop, so whoever calls read drives the connection, and one capture must
 * not be used from two threads at once.
 */
#include "listen/pulse_capture.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "listen/pulse_api.h"

namespace marrowlace::listen {

namespace {

using namespace std::chrono_literals;

// Each step of opening (connect, ask, start the stream) gets this long.
constexpr auto kStepLimit = 5s;
// 800 samples of two bytes at 16000 a second; it has to change along with the sample format in
// open.
constexpr std::uint32_t kFragmentBytes = 1600;  // 50 ms

// Only called once `open` has the functions.
const PulseApi& pulse() { return pulse_api().value(); }

ListenFailure failure_of(int error) {
  switch (error) {
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
      return ListenFailure::micDenied;
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_CONNECTIONTERMINATED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_NOENTITY:
    case PA_ERR_TIMEOUT:
      return ListenFailure::noMic;
    default:
      return ListenFailure::unavailable;
  }
}

Error<ListenFailure> failure(ListenFailure code, std::string message) { return {code, std::move(message)}; }

// Filled through the data pointer by the two callbacks in open. The name is copied, as the
// server's info is valid only during the callback.
struct SourceAnswer {
  bool done = false;
  std::string name;
  bool monitor = false;
  bool found = false;
};

}  // namespace

// One turn of the loop, in the order libpulse demands. The wait is the longest the poll sleeps,
// and it is passed in microseconds: 100 ms becomes 100000.
bool PulseCapture::run_once(std::chrono::milliseconds wait) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
  if (pulse().pa_mainloop_prepare(loop_, static_cast<int>(micros)) < 0) return false;
  if (pulse().pa_mainloop_poll(loop_) < 0) return false;
  return pulse().pa_mainloop_dispatch(loop_) >= 0;
}

Result<std::unique_ptr<PulseCapture>, ListenFailure> PulseCapture::open() {
  // Has to come first, as pulse() takes the value of this result without looking for an error.
  if (const auto& api = pulse_api(); !api) return api.error();
  std::unique_ptr<PulseCapture> capture(new PulseCapture());
  capture->loop_ = pulse().pa_mainloop_new();
  if (!capture->loop_) return failure(ListenFailure::unavailable, "no main loop");
  capture->context_ = pulse().pa_context_new(pulse().pa_mainloop_get_api(capture->loop_), "Marrowlace");
  if (!capture->context_) return failure(ListenFailure::unavailable, "no context");
  pa_context* context = capture->context_;
  // The null server name means the user's default server, and the flag keeps libpulse from
  // launching one when none runs.
  if (pulse().pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return failure(failure_of(pulse().pa_context_errno(context)), "could not reach the sound server");
  }
  // Tests the condition before each turn, so a state already reached costs no wait. Turns of at
  // most 100 ms keep the time limit close.
  const auto wait_for = [&](const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + kStepLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up || !capture->run_once(100ms)) return false;
    }
    return true;
  };
  // A failed connection also ends the wait, so the state is asked once more afterwards to tell the
  // two apart.
  const auto context_settled = [&] {
    const auto state = pulse().pa_context_get_state(context);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  };
  if (!wait_for(context_settled) || pulse().pa_context_get_state(context) != PA_CONTEXT_READY) {
    return failure(failure_of(pulse().pa_context_errno(context)), "could not reach the sound server");
  }

  SourceAnswer source;
  // The unref gives up only our handle; the request goes on and still calls back.
  pulse().pa_operation_unref(pulse().pa_context_get_server_info(
      context,
      [](pa_context*, const pa_server_info* info, void* data) {
        auto& answer = *static_cast<SourceAnswer*>(data);
        if (info && info->default_source_name) answer.name = info->default_source_name;
        answer.done = true;
      },
      &source));
  if (!wait_for([&] { return source.done; })) return failure(ListenFailure::noMic, "the server did not answer");
  if (source.name.empty()) return failure(ListenFailure::noMic, "no default source");
  // Still true from the first question; without this the next wait would end before the answer
  // came.
  source.done = false;
  pulse().pa_operation_unref(pulse().pa_context_get_source_info_by_name(
      context, source.name.c_str(),
      [](pa_context*, const pa_source_info* info, int eol, void* data) {
        auto& answer = *static_cast<SourceAnswer*>(data);
        // The source comes with an eol of 0, then a last call without info marks the end; an error
        // gives only a negative eol.
        if (eol != 0) {
          answer.done = true;
          return;
        }
        answer.found = true;
        // A monitor carries what a sink plays, which is not a microphone.
        answer.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
      },
      &source));
  if (!wait_for([&] { return source.done; })) return failure(ListenFailure::noMic, "the server did not answer");
  if (!source.found) return failure(ListenFailure::noMic, "the default source is gone");
  if (source.monitor) return failure(ListenFailure::noMic, "the default source is a monitor");

  const pa_sample_spec spec{PA_SAMPLE_S16LE, 16000, 1};
  capture->stream_ = pulse().pa_stream_new(context, "voice commands", &spec, nullptr);
  if (!capture->stream_) return failure(failure_of(pulse().pa_context_errno(context)), "no stream");
  // Leaves a field to the server's choice; only the fragment size, the field that matters for
  // recording, is set.
  const auto unset = static_cast<std::uint32_t>(-1);
  const pa_buffer_attr buffer{unset, unset, unset, unset, kFragmentBytes};
  if (pulse().pa_stream_connect_record(capture->stream_, source.name.c_str(), &buffer, PA_STREAM_ADJUST_LATENCY) < 0) {
    return failure(failure_of(pulse().pa_context_errno(context)), "could not record");
  }
  pa_stream* stream = capture->stream_;
  const auto stream_settled = [&] {
    const auto state = pulse().pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  };
  if (!wait_for(stream_settled) || pulse().pa_stream_get_state(stream) != PA_STREAM_READY) {
    const int error = pulse().pa_context_errno(context);
    // Unlike in failure_of, whatever is not a refused access counts here as a missing microphone.
    return failure(error == PA_ERR_ACCESS ? ListenFailure::micDenied : ListenFailure::noMic, "could not record");
  }
  return capture;
}

PulseCapture::~PulseCapture() {
  // Taken down in reverse: the stream belongs to the context, and the context runs on the loop,
  // which therefore goes last. Each part is tested because open may have given up early.
  if (stream_) {
    pulse().pa_stream_disconnect(stream_);
    pulse().pa_stream_unref(stream_);
  }
  if (context_) {
    pulse().pa_context_disconnect(context_);
    pulse().pa_context_unref(context_);
  }
  if (loop_) pulse().pa_mainloop_free(loop_);
}

// Adds the sound that has arrived to the end of the vector. True with nothing added means none
// came in time; false means recording is over.
bool PulseCapture::read(std::vector<std::int16_t>& into, std::chrono::milliseconds wait) {
  if (!run_once(wait)) return false;
  if (!PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(context_)) ||
      !PA_STREAM_IS_GOOD(pulse().pa_stream_get_state(stream_))) {
    return false;
  }
  for (;;) {
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (pulse().pa_stream_peek(stream_, &data, &bytes) < 0) return false;
    if (bytes == 0) return true;
    // A size without data is a hole in the recording. It adds no samples but must still be
    // dropped, or the next peek would return it again.
    if (data) {
      const auto* first = static_cast<const std::uint8_t*>(data);
      // A fragment may end inside a sample. One byte kept from before and 4 new ones make 5: two
      // samples go out and one byte waits for the next fragment.
      odd_byte_.insert(odd_byte_.end(), first, first + bytes);
      const std::size_t whole = odd_byte_.size() / 2;
      const std::size_t start = into.size();
      into.resize(start + whole);
      std::memcpy(into.data() + start, odd_byte_.data(), whole * 2);
      odd_byte_.erase(odd_byte_.begin(), odd_byte_.begin() + static_cast<std::ptrdiff_t>(whole * 2));
    }
    pulse().pa_stream_drop(stream_);
  }
}

}  // namespace marrowlace::listen
