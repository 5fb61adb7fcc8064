#pragma once
// Playback through the sound server's simple PulseAudio interface (PipeWire
// answers it on current desktops), with a short server-side buffer so that
// a flush silences a stop at once.

#include <memory>

#include "speech/speech_system.h"

namespace marrowlace::speech {

// "create player" fails when no sound server answers.
SpeechResult<std::unique_ptr<Player>> pulse_player(unsigned sample_rate);

}  // namespace marrowlace::speech
