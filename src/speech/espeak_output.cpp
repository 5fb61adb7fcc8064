/*
 * Turns espeak-ng's raw output into checked values: the voice listing into a list of voices, and
 * the first bytes of a WAV stream into a sample rate and the offset of the samples. Both parsers
 * work on views of the caller's bytes and stop with an error at the first thing they don't expect.
 * The WAV reader keeps no state between calls, so a caller passes all the bytes so far again, from
 * the start, until it gets a result.
 */
#include "speech/espeak_output.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace marrowlace::speech {

namespace {

constexpr std::string_view kHeading = "Pty Language";

Error<std::string> bad_listing(std::string_view line) {
  return speech_failure("list voices", "unexpected line in espeak-ng's voice list: \"" + std::string(line) + "\"");
}

// Empty text fails, so a missing field never passes as digits or letters. The cast is needed
// because the <cctype> tests are undefined for negative char values.
bool all_of(std::string_view text, int (*test)(int)) {
  return !text.empty() &&
         std::ranges::all_of(text, [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

bool language_tag(std::string_view tag) {
  return !tag.empty() &&
         std::ranges::all_of(tag, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; });
}

// The lowest byte comes first: 0x22 0x56 gives 0x5622, which is 22050. The caller must have
// checked that `at + width` lies within `bytes`, and `width` may be at most 4.
std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// The pieces of `text` between separators.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
  // There is always at least one piece: empty text gives one empty piece, and text ending in the
  // separator gives an empty last piece. The pieces point into `text` and must not outlive it.
  std::vector<std::string_view> out;
  for (;;) {
    const auto end = text.find(separator);
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

Error<std::string> bad_sound(const std::string& why) { return speech_failure("synthesize", "espeak-ng wrote " + why); }

}  // namespace

std::string bcp47_case(std::string_view tag) {
  std::string out;
  bool first = true;
  bool private_use = false;
  for (const auto part : pieces(tag, '-')) {
    std::string subtag(part);
    std::ranges::transform(subtag, subtag.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first subtag is the language, so "en" stays lower case although it has two letters,
    // while "us" after it becomes "US".
    if (!first && !private_use) {
      if (subtag.size() == 2 && all_of(subtag, std::isalpha)) {
        std::ranges::transform(subtag, subtag.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      } else if (subtag.size() == 4 && all_of(subtag, std::isalpha)) {
        subtag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subtag[0])));
      }
    }
    // The flag lasts to the end of the tag: in "en-gb-x-rp", "gb" becomes "GB" but "rp" stays as
    // it is.
    if (subtag == "x") private_use = true;
    if (!first) out += '-';
    out += subtag;
    first = false;
  }
  return out;
}

SpeechResult<std::vector<SpeechVoice>> parse_voice_listing(std::string_view listing) {
  std::vector<SpeechVoice> voices;
  bool heading = true;
  for (const auto line : pieces(listing, '\n')) {
    if (heading) {
      if (!line.starts_with(kHeading)) return bad_listing(line);
      heading = false;
      continue;
    }
    // The newline that ends the last row leaves an empty piece here.
    if (line.empty()) continue;
    // Priority, language, age and gender, name, file, then other languages
    // as "(tag priority)" pairs.
    std::istringstream fields{std::string(line)};
    std::string priority, language, age_gender, name, file;
    if (!(fields >> priority >> language >> age_gender >> name >> file) || !all_of(priority, std::isdigit) ||
        !language_tag(language) || age_gender.find('/') == std::string::npos) {
      return bad_listing(line);
    }
    std::string others;
    // When nothing follows the file column, `others` stays empty, which the pattern accepts.
    std::getline(fields, others);
    static const std::regex other_languages(R"(\s*(\([a-z0-9-]+ [0-9]+\))*\s*)");
    if (!std::regex_match(others, other_languages)) return bad_listing(line);
    std::ranges::replace(name, '_', ' ');
    voices.push_back({std::move(file), std::move(name), bcp47_case(language)});
  }
  if (heading) return bad_listing("");
  return voices;
}

SpeechResult<std::optional<WavStart>> wav_start(std::string_view bytes) {
  if (bytes.size() < 12) return std::optional<WavStart>();
  if (bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return bad_sound("no WAVE file");
  std::optional<WavStart> start;
  for (std::size_t at = 12;;) {
    // An empty result means "call again with more bytes", not a failure; the same holds for the
    // other early returns of an empty optional.
    if (at + 8 > bytes.size()) return std::optional<WavStart>();
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = little_endian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "data") {
      // The chunks are walked in order, so `start` is set only if a format chunk came before the
      // sound.
      if (!start) return bad_sound("sound before its format");
      start->data_offset = body;
      return start;
    }
    if (id == "fmt ") {
      if (size < 16) return bad_sound("a short format chunk");
      if (body + 16 > bytes.size()) return std::optional<WavStart>();
      // Within the format chunk, the encoding is at byte 0, the channel count at 2, the sample
      // rate at 4 and the bits per sample at 14.
      if (little_endian(bytes, body, 2) != 1 || little_endian(bytes, body + 2, 2) != 1 ||
          little_endian(bytes, body + 14, 2) != 16) {
        return bad_sound("sound that is not mono 16-bit PCM");
      }
      const unsigned rate = little_endian(bytes, body + 4, 4);
      if (rate < 8000 || rate > 192000) return bad_sound("an unusable sample rate");
      start = WavStart{rate, 0};
    }
    // Without this limit, a huge length would keep the caller collecting bytes for a chunk that is
    // only skipped.
    if (size > (std::size_t{1} << 20)) return bad_sound("an oversized chunk before its sound");
    // Chunks are padded to an even length, so a 5-byte body takes 6. With a 16-byte format chunk
    // at 12, the body starts at 20, the next chunk at 36 and its samples at 44.
    at = body + size + (size & 1);
  }
}

}  // namespace marrowlace::speech
