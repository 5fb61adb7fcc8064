/*
 * Gives failures, engines and confidences their bare words, spelled like the enumerators. Each
 * switch names every enumerator and has no default, so a compiler can warn when a new one is left
 * out; the views point at literals and stay valid throughout.
 */
#include "listen/listen_types.h"

namespace marrowlace::listen {

std::string_view failure_name(ListenFailure failure) {
  switch (failure) {
    case ListenFailure::micDenied:
      return "micDenied";
    case ListenFailure::noMic:
      return "noMic";
    case ListenFailure::speechDenied:
      return "speechDenied";
    case ListenFailure::languageMissing:
      return "languageMissing";
    case ListenFailure::notOffline:
      return "notOffline";
    case ListenFailure::unavailable:
      return "unavailable";
  }
  // Reached only with a value that no enumerator names, such as one cast from a number.
  return "unavailable";
}

std::string_view engine_name(ListenEngine engine) {
  switch (engine) {
    case ListenEngine::windowsOneCore:
      return "windowsOneCore";
    case ListenEngine::windowsSapi:
      return "windowsSapi";
    case ListenEngine::appleOnDevice:
      return "appleOnDevice";
    case ListenEngine::linuxPocketSphinx:
      return "linuxPocketSphinx";
  }
  return "linuxPocketSphinx";
}

std::string_view confidence_name(HeardConfidence confidence) {
  switch (confidence) {
    case HeardConfidence::high:
      return "high";
    case HeardConfidence::medium:
      return "medium";
    case HeardConfidence::low:
      return "low";
  }
  return "low";
}

}  // namespace marrowlace::listen
