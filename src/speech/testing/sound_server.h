#pragma once
// For the tests and the bench: a private PulseAudio server with one null
// sink ("speech"), a recording of what the sink plays, and what sox and
// PocketSphinx make of a recording.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/testing/pulse_server.h"

namespace marrowlace::speech::testing {

class Recording {
 public:
  Recording(pid_t recorder, std::filesystem::path file) : recorder_(recorder), file_(std::move(file)) {}
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording();
  // Ends the recording: 16 kHz mono 16-bit samples in the file.
  const std::filesystem::path& stop();

 private:
  pid_t recorder_;
  std::filesystem::path file_;
};

class SoundServer {
 public:
  // Null when the pulseaudio program is not installed. Points this process's
  // PulseAudio clients at the new server.
  static std::unique_ptr<SoundServer> start();
  explicit SoundServer(std::unique_ptr<marrowlace::testing::PulseServer> server) : server_(std::move(server)) {}
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;
  ~SoundServer();

  // Records the sink from the moment this returns.
  std::unique_ptr<Recording> record(const std::string& name) const;
  const std::filesystem::path& folder() const { return server_->folder(); }

 private:
  std::unique_ptr<marrowlace::testing::PulseServer> server_;
  pid_t keep_time_ = -1;
};

// Seconds between the first and the last sound above 1% of full scale.
double audible_seconds(const std::filesystem::path& recording);

// What PocketSphinx hears in a recording, against a JSGF rule such as
// "row one | row two | row three".
std::string recognised(const std::filesystem::path& recording, const std::string& phrases);

}  // namespace marrowlace::speech::testing
