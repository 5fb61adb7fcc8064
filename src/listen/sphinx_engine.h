#pragma once
// The offline recogniser of Linux systems: PocketSphinx's US English model
// listening to the default microphone through PulseAudio, on a thread of
// its own ("marrowlace-listen", as far as the system's 15 bytes allow) per
// session. The thread builds the decoder and opens the microphone, reports
// "started" or a failure once, then decodes in rounds of at most 50 ms
// until its stop flag is set; the starter gives up after 15 s of silence
// from it. A stream that ends unasked is reported as `ended` `noMic`.

#include <chrono>

#include "listen/listen_sessions.h"

namespace marrowlace::listen {

inline constexpr std::chrono::seconds kStartupLimit{15};

// Tags whose primary subtag is "en", in any case; the model must be installed.
ListenEngineSystem& sphinx_engine();

}  // namespace marrowlace::listen
