#pragma once
// Values shared by commands across the whole process, changed only with
// atomic operations.

#include <atomic>
#include <cstdint>

namespace marrowlace::core {

// Moved on by `speech_stop` and by each new spoken text, which takes its
// number from it; a text in progress ends when the counter moves past it.
inline std::atomic<std::uint64_t> speech_generation{0};

// Set by `store_asset_cancel`; a store download clears it when it starts
// and ends when it finds it set.
inline std::atomic<bool> store_download_cancel{false};

}  // namespace marrowlace::core
