#include "speech/espeak_synthesizer.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "speech/child_program.h"
#include "speech/espeak_output.h"

namespace marrowlace::speech {

namespace {

using namespace std::chrono_literals;

// 4000 characters at half speed make about 10 minutes of sound, 26 MB.
constexpr std::size_t kMaxSound = std::size_t{64} << 20;
constexpr std::size_t kMaxListing = std::size_t{1} << 20;
constexpr auto kTimeLimit = 60s;

std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
  return text;
}

// The program's words for a failed run: what it said on standard error,
// else its exit status.
SpeechResult<std::string> checked_run(const std::string& label, const std::vector<std::string>& argv,
                                      std::string_view input, std::size_t max_output) {
  auto run = run_child_program(argv, input, max_output, kTimeLimit);
  if (!run) return speech_failure(label, "espeak-ng: " + run.error().message);
  auto& out = run.value();
  if (out.exit_status != 0) {
    const std::string said = trimmed(out.errors);
    return speech_failure(
        label, said.empty() ? "espeak-ng ended with status " + std::to_string(out.exit_status) : "espeak-ng: " + said);
  }
  return std::move(out.output);
}

class EspeakSynthesizer final : public Synthesizer {
 public:
  explicit EspeakSynthesizer(std::string program) : program_(std::move(program)) {}

  SpeechResult<std::vector<SpeechVoice>> voices() override {
    auto listing = checked_run("list voices", {program_, "--voices"}, {}, kMaxListing);
    if (!listing) return listing.error();
    return parse_voice_listing(listing.value());
  }

  SpeechResult<Sound> synthesize(std::string_view text, const std::optional<std::string>& voice, double rate) override {
    const std::string words_per_minute = std::to_string(std::lround(rate * kNormalWordsPerMinute));
    // -b 1: the input is UTF-8.
    auto wav = checked_run("synthesize",
                           {program_, "--stdin", "--stdout", "-b", "1", "-v",
                            voice ? *voice : std::string(kDefaultVoice), "-s", words_per_minute},
                           espeak_text(text), kMaxSound);
    if (!wav) return wav.error();
    return parse_wav(wav.value());
  }

 private:
  std::string program_;
};

}  // namespace

std::string espeak_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '[' && !out.empty() && out.back() == '[') out += ' ';
    out += c;
  }
  return out;
}

SpeechResult<std::unique_ptr<Synthesizer>> espeak_synthesizer(const std::filesystem::path& program) {
  if (::access(program.c_str(), X_OK) != 0) {
    return speech_failure("create synthesizer", program.string() + ": " + std::strerror(errno));
  }
  return std::unique_ptr<Synthesizer>(std::make_unique<EspeakSynthesizer>(program.string()));
}

}  // namespace marrowlace::speech
