/*
 * Turns the raw arguments of a speech command into a `SpeechRequest` or a refusal, and works out
 * how long its playback may last. Lengths are counted in code points, so "é" weighs as much as "e"
 * in the limits and in the deadline.
 */
#include "speech/speech_request.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marrowlace::speech {

namespace {

// The code point that starts at `at` and the number of bytes it takes.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte tells the length and keeps its low bits. For U+3000, bytes E3 80 80, the length
  // is 3, the mask 0x3F >> 2 = 0x0F leaves 3, and two shifts by 6 give 0x3000.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // Keeps a sequence cut off at the end of the text from being read past it.
  const std::size_t available = std::min(length, text.size() - at);
  char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < available; ++i) point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return {point, available};
}

std::size_t code_points(std::string_view text) {
  // Counts the bytes that are not of the form 10xxxxxx, which is one for each code point in valid
  // UTF-8.
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

// Unicode's White_Space property.
bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool blank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [point, length] = decode(text, at);
    if (!white_space(point)) return false;
    at += length;
  }
  return true;
}

Error<RequestError> refuse(std::string message) { return {RequestError::invalid, std::move(message)}; }

}  // namespace

Result<SpeechRequest, RequestError> check_request(std::string text, std::optional<std::string> voice, double rate) {
  if (blank(text)) return refuse("nothing to say");
  if (code_points(text) > kMaxTextCodePoints) return refuse("phrase too long");
  if (voice &&
      (voice->empty() || code_points(*voice) > kMaxVoiceCodePoints || voice->find('\0') != std::string::npos)) {
    return refuse("bad voice id");
  }
  // Must come before the clamp, which would turn an infinity into an accepted limit and has no
  // sensible answer for NaN.
  if (!std::isfinite(rate)) return refuse("bad rate");
  return SpeechRequest{std::move(text), std::move(voice), std::clamp(rate, kSlowestRate, kFastestRate)};
}

std::chrono::milliseconds playback_deadline(std::string_view text, double rate) {
  // The division relies on a positive rate, which an accepted request has. 4000 code points at
  // rate 0.5 give 490 / 0.5 = 980 s, cut to 600.
  const double seconds = std::clamp((static_cast<double>(code_points(text)) * 0.12 + 10) / rate, 10.0, 600.0);
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace marrowlace::speech
