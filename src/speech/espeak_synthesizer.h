#pragma once
// The espeak-ng program as the synthesiser. espeak-ng is GPL-licensed, so
// the program never links it: it runs as a child process with a fixed
// argument list, reads the text on its standard input and writes WAV on its
// standard output. The text never reaches a command line or a shell, and a
// voice reaches the argument list only once it matched a listed identifier.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "speech/child_program.h"
#include "speech/speech_system.h"

namespace marrowlace::speech {

inline constexpr std::string_view kEspeakProgram = "/usr/bin/espeak-ng";
// espeak-ng's own default is British English.
inline constexpr std::string_view kDefaultVoice = "gmw/en-US";
// espeak-ng's normal speed in words a minute.
inline constexpr double kNormalWordsPerMinute = 175;

// espeak-ng takes longer to start (loading its phoneme data and voice) than
// to make a phrase's first sound, so the next utterance's program is started
// ahead, waiting for its text, with the arguments of the last one: rows are
// read one after another in the same voice at the same speed. One per
// process; the waiting child is killed when the standby ends, and ends by
// itself (its input closed) when the process dies.
class EspeakStandby {
 public:
  // A child started with exactly `argv` and waiting for its input: the one
  // started ahead when it matches and still runs, else a new one. Then
  // starts the next with the same arguments.
  Result<std::unique_ptr<ChildProgram>, ProgramError> take(const std::vector<std::string>& argv);

 private:
  std::mutex lock_;
  std::vector<std::string> argv_;
  std::unique_ptr<ChildProgram> waiting_;
};

// The ids of the last voice listing, kept for the process: an utterance in a
// chosen voice looks it up here instead of running `espeak-ng --voices`
// again. A voice that is not kept is looked up in a fresh listing, so one
// installed since is found.
class EspeakVoices {
 public:
  bool has(const std::string& id) const;
  void keep(const std::vector<SpeechVoice>& voices);

 private:
  mutable std::mutex lock_;
  std::vector<std::string> ids_;
};

// What the synthesisers of one process share.
struct EspeakShared {
  EspeakStandby standby;
  EspeakVoices voices;
};

// "create synthesizer" fails when `program` is not an executable file. Its
// sound comes from children the standby starts ahead; every listing it runs
// is kept in the shared voices.
SpeechResult<std::unique_ptr<Synthesizer>> espeak_synthesizer(const std::filesystem::path& program,
                                                              EspeakShared& shared);

// The text as espeak-ng is given it: espeak-ng reads "[[" as the start of
// phoneme codes, so a space goes between two opening brackets and the text
// is read as text.
std::string espeak_text(std::string_view text);

}  // namespace marrowlace::speech
