/*
 * Fills the table of PulseAudio functions from the shared library, once per process, and hands the
 * same result to each caller.
 */
#include "speech/pulse_simple_api.h"

#include "base/shared_library.h"
#include "speech/speech_error.h"

namespace marrowlace::speech {

namespace {

// libpulse's `pa_strerror` is found through libpulse-simple, which depends on it.
SpeechResult<PulseSimpleApi> load() {
  SharedLibrary simple("libpulse-simple.so.0");
  PulseSimpleApi api{};
  simple.bind(api.pa_simple_new, "pa_simple_new");
  simple.bind(api.pa_simple_write, "pa_simple_write");
  simple.bind(api.pa_simple_get_latency, "pa_simple_get_latency");
  simple.bind(api.pa_simple_drain, "pa_simple_drain");
  simple.bind(api.pa_simple_flush, "pa_simple_flush");
  simple.bind(api.pa_simple_free, "pa_simple_free");
  simple.bind(api.pa_strerror, "pa_strerror");
  if (simple.error().empty()) return api;
  return speech_failure(std::string(kPlayerStep), simple.error());
}

}  // namespace

const SpeechResult<PulseSimpleApi>& pulse_simple_api() {
  // The first call loads, and concurrent first callers wait for it. A failure is kept like a
  // success, so a later call gets the same error without another attempt.
  static const SpeechResult<PulseSimpleApi> loaded = load();
  return loaded;
}

}  // namespace marrowlace::speech
