#include "speech/pulse_simple_api.h"

#include "base/shared_library.h"

namespace marrowlace::speech {

namespace {

SpeechResult<PulseSimpleApi> load() {
  SharedLibrary simple("libpulse-simple.so.0");
  SharedLibrary pulse("libpulse.so.0");
  PulseSimpleApi api{};
  simple.bind(api.pa_simple_new, "pa_simple_new");
  simple.bind(api.pa_simple_write, "pa_simple_write");
  simple.bind(api.pa_simple_get_latency, "pa_simple_get_latency");
  simple.bind(api.pa_simple_drain, "pa_simple_drain");
  simple.bind(api.pa_simple_flush, "pa_simple_flush");
  simple.bind(api.pa_simple_free, "pa_simple_free");
  pulse.bind(api.pa_strerror, "pa_strerror");
  const std::string& error = simple.error().empty() ? pulse.error() : simple.error();
  if (error.empty()) return api;
  return speech_failure("create player", error);
}

}  // namespace

const SpeechResult<PulseSimpleApi>& pulse_simple_api() {
  static const SpeechResult<PulseSimpleApi> loaded = load();
  return loaded;
}

}  // namespace marrowlace::speech
