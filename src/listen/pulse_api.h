#pragma once
// The libpulse functions the capture calls, bound when voice commands first
// start instead of linked into the program, which would load the library
// and its own (the sound file and codec libraries among them) at every
// start.

#include <pulse/pulseaudio.h>

#include "base/result.h"
#include "listen/listen_types.h"

namespace marrowlace::listen {

struct PulseApi {
  decltype(&::pa_mainloop_new) pa_mainloop_new;
  decltype(&::pa_mainloop_get_api) pa_mainloop_get_api;
  decltype(&::pa_mainloop_prepare) pa_mainloop_prepare;
  decltype(&::pa_mainloop_poll) pa_mainloop_poll;
  decltype(&::pa_mainloop_dispatch) pa_mainloop_dispatch;
  decltype(&::pa_mainloop_free) pa_mainloop_free;
  decltype(&::pa_context_new) pa_context_new;
  decltype(&::pa_context_connect) pa_context_connect;
  decltype(&::pa_context_errno) pa_context_errno;
  decltype(&::pa_context_get_state) pa_context_get_state;
  decltype(&::pa_context_get_server_info) pa_context_get_server_info;
  decltype(&::pa_context_get_source_info_by_name) pa_context_get_source_info_by_name;
  decltype(&::pa_context_disconnect) pa_context_disconnect;
  decltype(&::pa_context_unref) pa_context_unref;
  decltype(&::pa_operation_unref) pa_operation_unref;
  decltype(&::pa_stream_new) pa_stream_new;
  decltype(&::pa_stream_connect_record) pa_stream_connect_record;
  decltype(&::pa_stream_get_state) pa_stream_get_state;
  decltype(&::pa_stream_peek) pa_stream_peek;
  decltype(&::pa_stream_drop) pa_stream_drop;
  decltype(&::pa_stream_disconnect) pa_stream_disconnect;
  decltype(&::pa_stream_unref) pa_stream_unref;
};

// Bound on the first call, for the rest of the process. `unavailable`
// naming the library that could not be opened or the function it lacks
// (also written as a diagnostic, as a failed start answers only its code).
const Result<PulseApi, ListenFailure>& pulse_api();

}  // namespace marrowlace::listen
