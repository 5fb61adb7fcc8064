#include "speech/espeak_synthesizer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "speech/child_program.h"
#include "speech/espeak_output.h"

namespace marrowlace::speech {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMaxListing = std::size_t{1} << 20;
// For the listing and for the sound's first bytes; once playing, the
// utterance's playback deadline bounds the rest.
constexpr auto kTimeLimit = 60s;

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
  return text;
}

// The program's words for a run that failed: what it said on standard
// error, else its exit status.
Error<std::string> ended_badly(const std::string& label, int status, const std::string& errors) {
  const std::string said = trimmed(errors);
  return speech_failure(label,
                        said.empty() ? "espeak-ng ended with status " + std::to_string(status) : "espeak-ng: " + said);
}

Error<std::string> program_failure(const std::string& label, const Error<ProgramError>& error) {
  return speech_failure(label, "espeak-ng: " + error.message);
}

// The samples of espeak-ng's WAV output as it writes them.
class EspeakSound final : public SoundSource {
 public:
  EspeakSound(std::unique_ptr<ChildProgram> child, unsigned sample_rate)
      : child_(std::move(child)), sample_rate_(sample_rate) {}

  unsigned sample_rate() const override { return sample_rate_; }

  SpeechResult<bool> more(std::vector<std::int16_t>& into, std::chrono::milliseconds wait) override {
    if (!child_) return false;
    auto running = child_->pump(wait);
    if (!running) return program_failure("synthesize", running.error());
    auto& bytes = child_->output();
    const std::size_t count = bytes.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      const auto low = static_cast<unsigned char>(bytes[2 * i]);
      const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
      into.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8))));
    }
    bytes.erase(0, count * 2);
    if (running.value()) return true;
    const int status = child_->exit_status();
    if (status != 0) return ended_badly("synthesize", status, child_->errors());
    child_.reset();
    return false;
  }

 private:
  std::unique_ptr<ChildProgram> child_;
  unsigned sample_rate_;
};

class EspeakSynthesizer final : public Synthesizer {
 public:
  EspeakSynthesizer(std::string program, EspeakShared& shared) : program_(std::move(program)), shared_(shared) {}

  SpeechResult<std::vector<SpeechVoice>> voices() override {
    auto run = run_child_program({program_, "--voices"}, {}, kMaxListing, kTimeLimit);
    if (!run) return program_failure("list voices", run.error());
    if (run.value().exit_status != 0) return ended_badly("list voices", run.value().exit_status, run.value().errors);
    auto listed = parse_voice_listing(run.value().output);
    if (listed) shared_.voices.keep(listed.value());
    return listed;
  }

  bool has_voice(const std::string& id) override { return shared_.voices.has(id) || Synthesizer::has_voice(id); }

  SpeechResult<std::unique_ptr<SoundSource>> synthesize(std::string_view text, const std::optional<std::string>& voice,
                                                        double rate) override {
    const std::string words_per_minute = std::to_string(std::lround(rate * kNormalWordsPerMinute));
    // -b 1: the input is UTF-8.
    auto started = shared_.standby.take({program_, "--stdin", "--stdout", "-b", "1", "-v",
                                         voice ? *voice : std::string(kDefaultVoice), "-s", words_per_minute});
    if (!started) return program_failure("synthesize", started.error());
    auto& child = *started.value();
    child.give_input(espeak_text(text));
    const auto give_up = std::chrono::steady_clock::now() + kTimeLimit;
    // A short phrase fits in the pipe whole: espeak-ng may have written all of
    // it and ended by the time it is read, so what the last pump read is
    // looked at before the end counts as no sound.
    for (bool running = true;;) {
      auto format = wav_start(child.output());
      if (!format) return format.error();
      if (format.value()) {
        child.output().erase(0, format.value()->data_offset);
        return std::unique_ptr<SoundSource>(
            std::make_unique<EspeakSound>(std::move(started).value(), format.value()->sample_rate));
      }
      if (!running) {
        const int status = child.exit_status();
        if (status != 0) return ended_badly("synthesize", status, child.errors());
        return speech_failure("synthesize", "espeak-ng wrote no sound");
      }
      if (std::chrono::steady_clock::now() > give_up) {
        return speech_failure("synthesize", "espeak-ng wrote no sound within 60 s");
      }
      auto pumped = child.pump(100ms);
      if (!pumped) return program_failure("synthesize", pumped.error());
      running = pumped.value();
    }
  }

 private:
  std::string program_;
  EspeakShared& shared_;
};

}  // namespace

Result<std::unique_ptr<ChildProgram>, ProgramError> EspeakStandby::take(const std::vector<std::string>& argv) {
  const std::lock_guard hold(lock_);
  std::unique_ptr<ChildProgram> ready;
  // A waiting child that has ended (killed, or failed to start up) answers
  // false at once; it is replaced rather than given the text.
  if (waiting_ && argv_ == argv) {
    auto running = waiting_->pump(0ms);
    if (running && running.value()) ready = std::move(waiting_);
  }
  waiting_.reset();
  if (!ready) {
    auto started = ChildProgram::start_waiting(argv);
    if (!started) return started.error();
    ready = std::move(started).value();
  }
  // Without a child waiting, the next utterance starts its own.
  auto next = ChildProgram::start_waiting(argv);
  if (next) waiting_ = std::move(next).value();
  argv_ = argv;
  return ready;
}

bool EspeakVoices::has(const std::string& id) const {
  const std::lock_guard hold(lock_);
  return std::ranges::find(ids_, id) != ids_.end();
}

void EspeakVoices::keep(const std::vector<SpeechVoice>& voices) {
  std::vector<std::string> ids;
  ids.reserve(voices.size());
  for (const auto& voice : voices) ids.push_back(voice.id);
  const std::lock_guard hold(lock_);
  ids_ = std::move(ids);
}

std::string espeak_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '[' && !out.empty() && out.back() == '[') out += ' ';
    out += c;
  }
  return out;
}

SpeechResult<std::unique_ptr<Synthesizer>> espeak_synthesizer(const std::filesystem::path& program,
                                                              EspeakShared& shared) {
  if (::access(program.c_str(), X_OK) != 0) {
    return speech_failure("create synthesizer", program.string() + ": " + std::strerror(errno));
  }
  return std::unique_ptr<Synthesizer>(std::make_unique<EspeakSynthesizer>(program.string(), shared));
}

}  // namespace marrowlace::speech
