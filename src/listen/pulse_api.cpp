/*
 * Opens libpulse at run time and fills the table of its functions, or keeps the reason why that
 * failed. The load goes through all the binds and looks at the error once, after the last; the
 * accessor then hands out that one result.
 */
#include "listen/pulse_api.h"

#include "base/diagnostics.h"
#include "base/shared_library.h"

namespace marrowlace::listen {

namespace {

Result<PulseApi, ListenFailure> load() {
  SharedLibrary pulse("libpulse.so.0");
  // All slots start null. A function added to the table needs its own bind below, or its slot
  // stays null and calling it crashes.
  PulseApi api{};
  pulse.bind(api.pa_mainloop_new, "pa_mainloop_new");
  pulse.bind(api.pa_mainloop_get_api, "pa_mainloop_get_api");
  pulse.bind(api.pa_mainloop_prepare, "pa_mainloop_prepare");
  pulse.bind(api.pa_mainloop_poll, "pa_mainloop_poll");
  pulse.bind(api.pa_mainloop_dispatch, "pa_mainloop_dispatch");
  pulse.bind(api.pa_mainloop_free, "pa_mainloop_free");
  pulse.bind(api.pa_context_new, "pa_context_new");
  pulse.bind(api.pa_context_connect, "pa_context_connect");
  pulse.bind(api.pa_context_errno, "pa_context_errno");
  pulse.bind(api.pa_context_get_state, "pa_context_get_state");
  pulse.bind(api.pa_context_get_server_info, "pa_context_get_server_info");
  pulse.bind(api.pa_context_get_source_info_by_name, "pa_context_get_source_info_by_name");
  pulse.bind(api.pa_context_disconnect, "pa_context_disconnect");
  pulse.bind(api.pa_context_unref, "pa_context_unref");
  pulse.bind(api.pa_operation_unref, "pa_operation_unref");
  pulse.bind(api.pa_stream_new, "pa_stream_new");
  pulse.bind(api.pa_stream_connect_record, "pa_stream_connect_record");
  pulse.bind(api.pa_stream_get_state, "pa_stream_get_state");
  pulse.bind(api.pa_stream_peek, "pa_stream_peek");
  pulse.bind(api.pa_stream_drop, "pa_stream_drop");
  pulse.bind(api.pa_stream_disconnect, "pa_stream_disconnect");
  pulse.bind(api.pa_stream_unref, "pa_stream_unref");
  if (pulse.error().empty()) return api;
  diagnostic("voice commands unavailable: " + pulse.error());
  return Error<ListenFailure>{ListenFailure::unavailable, pulse.error()};
}

}  // namespace

const Result<PulseApi, ListenFailure>& pulse_api() {
  // Threads that make the first call together wait for one load. A failure is kept too, so a
  // library installed later is found only after a restart.
  static const Result<PulseApi, ListenFailure> loaded = load();
  return loaded;
}

}  // namespace marrowlace::listen
