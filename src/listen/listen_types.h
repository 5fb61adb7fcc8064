#pragma once
// The values of listening: the commands a session listens for, what an
// engine reports (heard, missed, ended) and the words for failures and
// engines that cross every boundary as bare strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marrowlace::listen {

enum class ListenFailure : std::uint8_t { micDenied, noMic, speechDenied, languageMissing, notOffline, unavailable };

std::string_view failure_name(ListenFailure failure);

// `linuxPocketSphinx` is the offline recogniser of Linux systems; the first
// three name the recognisers of other systems and are never produced here.
enum class ListenEngine : std::uint8_t { windowsOneCore, windowsSapi, appleOnDevice, linuxPocketSphinx };

std::string_view engine_name(ListenEngine engine);

enum class HeardConfidence : std::uint8_t { high, medium, low };

std::string_view confidence_name(HeardConfidence confidence);

struct ListenCommand {
  std::string id;
  std::vector<std::string> phrases;
};

struct Heard {
  std::string id;
  std::string phrase;
  HeardConfidence confidence;
};
// Something was said that matched no command.
struct Missed {};
struct Ended {
  ListenFailure reason;
};

using ListenOutcome = std::variant<Heard, Missed, Ended>;

}  // namespace marrowlace::listen
