#include "listen/command_decoder.h"

#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "listen/listen_request.h"
#include "listen/sphinx_api.h"

namespace marrowlace::listen {

namespace {

constexpr const char* kGrammar = "commands";
// Longer speech is no command: the utterance is cut and missed.
constexpr std::size_t kLongestUtterance = std::size_t{kSampleRate} * 8;
// Silence that ends an utterance, in 10 ms frames: short, so an event
// follows the end of speech quickly, yet longer than the gap inside
// "next row".
constexpr const char* kPostSpeechFrames = "20";
// The decoder is fed one frame shift (10 ms) at a time and asked after each
// whether speech goes on: an utterance then ends at the same frame however
// the sound arrived. Asked only after a longer piece, a short command that
// began and ended inside it ran on into the next utterance, and the
// cepstral mean moved at other points, so the same sound could be graded
// differently on a busy machine.
constexpr std::size_t kFrameSamples = kSampleRate / 100;

// Shares of an utterance that its phrase explains, measured over espeak-ng
// recordings of the command phrases (0.58 to 0.80) and of ordinary
// sentences forced onto their nearest phrase (0.13 to 0.33).
constexpr double kHighCoverage = 0.55;
constexpr double kMediumCoverage = 0.45;
constexpr double kLowCoverage = 0.38;

// Only called once `open` has the functions.
const SphinxApi& sphinx() { return sphinx_api().value(); }

bool is_word(std::string_view word) {
  return !word.empty() && std::ranges::all_of(word, [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; });
}

bool known_word(ps_decoder_t* decoder, const std::string& word) {
  if (!is_word(word)) return false;
  char* pronunciation = sphinx().ps_lookup_word(decoder, word.c_str());
  const bool known = pronunciation != nullptr;
  std::free(pronunciation);  // NOLINT(cppcoreguidelines-no-malloc): the library allocates it
  return known;
}

// Keys hold words between single spaces.
bool known_phrase(ps_decoder_t* decoder, const std::string& key) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = key.find(' ', start);
    if (!known_word(decoder, key.substr(start, end - start))) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string jsgf(const std::map<std::string, std::string, std::less<>>& phrases) {
  std::string grammar = "#JSGF V1.0;\ngrammar commands;\npublic <command> = ";
  bool first = true;
  for (const auto& [key, id] : phrases) {
    if (!first) grammar += " | ";
    first = false;
    grammar += key;
  }
  return grammar + ";\n";
}

}  // namespace

bool SphinxModel::installed() const {
  return ::access((acoustic + "/mdef").c_str(), R_OK) == 0 && ::access(dictionary.c_str(), R_OK) == 0;
}

ListenOutcome grade(const std::string* id, const std::string& phrase, Coverage coverage) {
  if (!id || coverage.share < kLowCoverage) return Missed{};
  const auto confidence = coverage.share >= kHighCoverage     ? HeardConfidence::high
                          : coverage.share >= kMediumCoverage ? HeardConfidence::medium
                                                              : HeardConfidence::low;
  return Heard{*id, phrase, confidence};
}

Result<std::unique_ptr<CommandDecoder>, ListenFailure> CommandDecoder::open(const std::vector<ListenCommand>& commands,
                                                                            const SphinxModel& model) {
  if (!model.installed()) return Error<ListenFailure>{ListenFailure::languageMissing, "no speech model"};
  if (const auto& api = sphinx_api(); !api) return api.error();
  cmd_ln_t* config = sphinx().cmd_ln_init(nullptr, sphinx().ps_args(), TRUE, "-hmm", model.acoustic.c_str(), "-dict",
                                          model.dictionary.c_str(), "-samprate", "16000", "-vad_postspeech",
                                          kPostSpeechFrames, "-logfn", "/dev/null", nullptr);
  if (!config) return Error<ListenFailure>{ListenFailure::unavailable, "bad decoder settings"};
  ps_decoder_t* decoder = sphinx().ps_init(config);
  if (!decoder) {
    sphinx().cmd_ln_free_r(config);
    return Error<ListenFailure>{ListenFailure::unavailable, "the decoder did not start"};
  }
  std::map<std::string, std::string, std::less<>> phrases;
  for (const auto& [key, id] : build_phrase_map(commands)) {
    if (known_phrase(decoder, key)) phrases.emplace(key, id);
  }
  // From here the decoder is owned, and freed on every failure.
  std::unique_ptr<CommandDecoder> made(new CommandDecoder(config, decoder, std::move(phrases)));
  if (made->phrases_.empty()) return Error<ListenFailure>{ListenFailure::unavailable, "no phrase in the dictionary"};
  if (sphinx().ps_set_jsgf_string(decoder, kGrammar, jsgf(made->phrases_).c_str()) < 0 ||
      sphinx().ps_set_search(decoder, kGrammar) < 0 || sphinx().ps_start_utt(decoder) < 0) {
    return Error<ListenFailure>{ListenFailure::unavailable, "the grammar did not load"};
  }
  made->mean_.keep(decoder);

  return made;
}

CommandDecoder::CommandDecoder(cmd_ln_s* config, ps_decoder_s* decoder,
                               std::map<std::string, std::string, std::less<>> phrases)
    : config_(config), decoder_(decoder), phrases_(std::move(phrases)) {}

CommandDecoder::~CommandDecoder() {
  sphinx().ps_free(decoder_);
  sphinx().cmd_ln_free_r(config_);
}

// The kept values are the library's own, which it builds in floating point.
static_assert(std::is_same_v<mfcc_t, float>);

void CepstralMean::keep(ps_decoder_s* decoder) {
  const cmn_t* cmn = sphinx().ps_get_feat(decoder)->cmn_struct;
  mean_.assign(cmn->cmn_mean, cmn->cmn_mean + cmn->veclen);
  sum_.assign(cmn->sum, cmn->sum + cmn->veclen);
  frames_ = cmn->nframe;
}

void CepstralMean::restore(ps_decoder_s* decoder) const {
  cmn_t* cmn = sphinx().ps_get_feat(decoder)->cmn_struct;
  std::ranges::copy(mean_, cmn->cmn_mean);
  std::ranges::copy(sum_, cmn->sum);
  cmn->nframe = frames_;
}

void CommandDecoder::start_utterance() {
  sphinx().ps_start_utt(decoder_);
  mean_.keep(decoder_);
}

void CommandDecoder::feed(std::span<const std::int16_t> samples, std::vector<ListenOutcome>& outcomes) {
  pending_.insert(pending_.end(), samples.begin(), samples.end());
  std::size_t at = 0;
  for (; pending_.size() - at >= kFrameSamples; at += kFrameSamples) {
    feed_frame(std::span(pending_).subspan(at, kFrameSamples), outcomes);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CommandDecoder::feed_frame(std::span<const std::int16_t> frame, std::vector<ListenOutcome>& outcomes) {
  sphinx().ps_process_raw(decoder_, frame.data(), frame.size(), FALSE, FALSE);
  const bool speaking = sphinx().ps_get_in_speech(decoder_) != 0;
  if (speaking) speech_samples_ += frame.size();
  if (speaking && speech_samples_ > kLongestUtterance) {
    sphinx().ps_end_utt(decoder_);
    start_utterance();
    speech_samples_ = 0;
    in_speech_ = false;
    outcomes.emplace_back(Missed{});
    return;
  }
  if (in_speech_ && !speaking) outcomes.push_back(finish_utterance());
  in_speech_ = speaking;
}

ListenOutcome CommandDecoder::finish_utterance() {
  sphinx().ps_end_utt(decoder_);
  std::int32_t score = 0;
  const char* said = sphinx().ps_get_hyp(decoder_, &score);
  const std::string phrase = said ? said : "";
  int word_frames = 0;
  for (ps_seg_t* seg = sphinx().ps_seg_iter(decoder_); seg; seg = sphinx().ps_seg_next(seg)) {
    const char* word = sphinx().ps_seg_word(seg);
    if (!word || word[0] == '<' || word[0] == '[') continue;  // silence and noise
    int first = 0;
    int last = 0;
    sphinx().ps_seg_frames(seg, &first, &last);
    word_frames += last - first + 1;
  }
  const Coverage coverage{static_cast<double>(word_frames) / std::max(1, sphinx().ps_get_n_frames(decoder_))};
  speech_samples_ = 0;
  // Sound without words (a click, the room, a cough) leaves the cepstral
  // mean where speech put it: the decoder starts from the model's mean,
  // and the quiet a session often begins with drew it so far from any
  // voice that the first words said were heard as a wrong phrase or as
  // none at all.
  if (phrase.empty()) mean_.restore(decoder_);
  start_utterance();
  const auto found = phrases_.find(phrase_key(phrase));
  return grade(found == phrases_.end() ? nullptr : &found->second, phrase, coverage);
}

}  // namespace marrowlace::listen
