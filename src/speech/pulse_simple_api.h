#pragma once
// The functions of PulseAudio's simple interface that playback calls, bound
// when read-aloud first plays instead of linked into the program, which
// would load libpulse and its own (the sound file and codec libraries among
// them) at every start.

#include <pulse/error.h>
#include <pulse/simple.h>

#include "speech/speech_system.h"

namespace marrowlace::speech {

struct PulseSimpleApi {
  // libpulse-simple's
  decltype(&::pa_simple_new) pa_simple_new;
  decltype(&::pa_simple_write) pa_simple_write;
  decltype(&::pa_simple_get_latency) pa_simple_get_latency;
  decltype(&::pa_simple_drain) pa_simple_drain;
  decltype(&::pa_simple_flush) pa_simple_flush;
  decltype(&::pa_simple_free) pa_simple_free;
  // libpulse's, reached through libpulse-simple
  decltype(&::pa_strerror) pa_strerror;
};

// Bound on the first call, for the rest of the process. A failure is the
// player's creation failing ("create player"), in words that name the
// library that could not be opened or the function it lacks.
const SpeechResult<PulseSimpleApi>& pulse_simple_api();

}  // namespace marrowlace::speech
