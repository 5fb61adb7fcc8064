#pragma once
// Model state of text recognition. Created empty at start-up and shared by all
// commands. Two slots, each under its own lock, taken one after the other and
// never together: the detector, then the recogniser. A slot is filled by the
// first request that needs it (a first read loads the recogniser on a thread
// of its own while the detector loads and runs) and emptied by `ocr_release`;
// nothing remembers a failed load, so the next request tries the file again.

#include <mutex>
#include <optional>

#include "models/runtime/session.h"

namespace marrowlace {

struct OcrState {
  std::mutex detector_lock;
  std::optional<models::Session> detector;

  std::mutex recogniser_lock;
  std::optional<models::Session> recogniser;
};

}  // namespace marrowlace
