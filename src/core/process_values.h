#pragma once
// Values shared by commands across the whole process, changed only with
// atomic operations.

#include <atomic>
#include <cstdint>

namespace marrowlace::core {

// Moved on by `speech_stop` and by each new spoken text, which takes its
// number from it; a text in progress ends when the counter moves past it.
inline std::atomic<std::uint64_t> speech_generation{0};

}  // namespace marrowlace::core
