#pragma once
// PocketSphinx turned into listening outcomes: the command phrases become a
// grammar and the decoder's voice detection cuts the sound into utterances.
// The grammar always answers its nearest phrase, whatever was said, so what
// was heard is graded by how much of the utterance the phrase's words take:
// a command said alone fills most of it, a sentence forced onto a phrase
// leaves most of it to silence. Sound is never kept.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "listen/listen_types.h"

struct ps_decoder_s;
struct cmd_ln_s;

namespace marrowlace::listen {

inline constexpr unsigned kSampleRate = 16000;

// The US English model of the pocketsphinx-en-us package.
struct SphinxModel {
  std::string acoustic = "/usr/share/pocketsphinx/model/en-us/en-us";
  std::string dictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

  bool installed() const;
};

// The share of an utterance's frames that its phrase's words take, and the
// outcome it makes of a phrase (the id of its command, or none).
struct Coverage {
  double share;
};
ListenOutcome grade(const std::string* id, const std::string& phrase, Coverage coverage);

// The decoder's live cepstral mean, kept as an utterance starts.
class CepstralMean {
 public:
  void keep(ps_decoder_s* decoder);
  void restore(ps_decoder_s* decoder) const;

 private:
  std::vector<float> mean_;
  std::vector<float> sum_;
  std::int32_t frames_ = 0;
};

class CommandDecoder {
 public:
  // `languageMissing` without the model; `unavailable` when no phrase is
  // made only of words the dictionary knows (those that are not are left
  // out) or the decoder fails to start.
  static Result<std::unique_ptr<CommandDecoder>, ListenFailure> open(const std::vector<ListenCommand>& commands,
                                                                     const SphinxModel& model = {});
  CommandDecoder(const CommandDecoder&) = delete;
  CommandDecoder& operator=(const CommandDecoder&) = delete;
  ~CommandDecoder();

  // Feeds 16 kHz mono samples; appends the outcome of every utterance that
  // ended within them. The outcomes depend only on the samples, never on
  // how they were split between calls.
  void feed(std::span<const std::int16_t> samples, std::vector<ListenOutcome>& outcomes);
  // The phrases that made it into the grammar, as keys.
  const std::map<std::string, std::string, std::less<>>& phrases() const { return phrases_; }

 private:
  CommandDecoder(cmd_ln_s* config, ps_decoder_s* decoder, std::map<std::string, std::string, std::less<>> phrases);
  void feed_frame(std::span<const std::int16_t> frame, std::vector<ListenOutcome>& outcomes);
  ListenOutcome finish_utterance();
  void start_utterance();

  cmd_ln_s* config_;
  ps_decoder_s* decoder_;
  std::map<std::string, std::string, std::less<>> phrases_;  // key → command id
  std::vector<std::int16_t> pending_;                        // less than a frame shift, not yet fed
  std::size_t speech_samples_ = 0;
  bool in_speech_ = false;
  CepstralMean mean_;
};

}  // namespace marrowlace::listen
