/*
 * Turns a raw picture call into a request that owns its bytes, or into the first refusal met. Both
 * request readers take the same path: the headers are parsed to 64-bit numbers, these are checked
 * against the body length, and only then is the body copied. The AI check tests its own limit and
 * length first, then passes the RGBA part on to the common check.
 */
#include "models/picture_request.h"

#include <limits>

#include "base/ascii.h"

namespace marrowlace::models {

namespace {

ModelError invalid(std::string message) { return {ErrorKind::invalid, std::move(message)}; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The character test covers the whole text before trimming, so "2\n" is refused although the
// newline stands at the end.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  for (const char c : text) {
    if ((c < 32 || c > 126) && c != '\t') return std::nullopt;
  }
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  // One plus at most is dropped: "++2" and "+ 2" still fail in the digit loop.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Without this, a blank text or a lone "+" would skip the loop and read as 0.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the value never wraps. At 1844674407370955161 a next digit 5
    // still fits, while 6 lowers the bound to 1844674407370955160 and is refused.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

struct PictureHeaders {
  std::uint64_t job, width, height;
};

// The body comes first: a JSON call gets that refusal whatever its headers hold, and the readers
// may dereference `call.body` once this succeeds.
ModelResult<PictureHeaders> read_picture_headers(const RawPictureCall& call) {
  if (!call.body) return invalid("expected raw picture bytes");
  auto job = read_number_header(call.headers, "x-vq-job");
  if (!job) return job.error();
  auto width = read_number_header(call.headers, "x-vq-width");
  if (!width) return width.error();
  auto height = read_number_header(call.headers, "x-vq-height");
  if (!height) return height.error();
  return PictureHeaders{job.value(), width.value(), height.value()};
}

// The narrowing casts keep the values only because both readers run their checks before calling
// this.
PictureRequest copied(const PictureHeaders& h, std::span<const std::uint8_t> body) {
  return {static_cast<std::uint32_t>(h.job), static_cast<std::uint32_t>(h.width), static_cast<std::uint32_t>(h.height),
          std::vector<std::uint8_t>(body.begin(), body.end())};
}

}  // namespace

ModelResult<std::uint64_t> read_number_header(const RequestHeaders& headers, std::string_view name) {
  const auto found = headers.find(ascii_lowered(name));
  if (found != headers.end()) {
    if (auto value = parse_unsigned(found->second)) return *value;
  }
  return invalid("missing or bad " + std::string(name) + " header");
}

ModelResult<Done> check_picture_request(std::uint64_t job, std::uint64_t width, std::uint64_t height,
                                        std::uint64_t length) {
  if (job > std::numeric_limits<std::uint32_t>::max()) return invalid("bad job id");
  if (width < 1 || width > kLargestPictureSide || height < 1 || height > kLargestPictureSide)
    return invalid("picture must be 1\u20133000 px a side");
  // Must follow the side test: with sides up to 3000 the product is at most 36,000,000 and cannot
  // overflow.
  if (length != width * height * 4) return invalid("picture bytes do not match its size");
  return Done{};
}

ModelResult<PictureRequest> read_picture_request(const RawPictureCall& call) {
  auto headers = read_picture_headers(call);
  if (!headers) return headers.error();
  const auto& h = headers.value();
  if (auto checked = check_picture_request(h.job, h.width, h.height, call.body->size()); !checked)
    return checked.error();
  return copied(h, *call.body);
}

ModelResult<Done> check_ai_picture_request(std::uint64_t job, std::uint64_t width, std::uint64_t height,
                                           std::uint64_t length, std::uint64_t largest_side, std::uint64_t extra) {
  if (width > largest_side || height > largest_side)
    return invalid("picture must be at most " + std::to_string(largest_side) + " px a side");
  // Both sides are at most the largest side here, but that side is the
  // caller's: the product is checked, not assumed to fit.
  std::uint64_t pixels = 0, expected = 0;
  // The first test keeps `4 + extra` from wrapping. A 2 × 1 picture with one extra byte a pixel
  // needs 2 * 5 = 10 bytes.
  if (extra > std::numeric_limits<std::uint64_t>::max() - 4 || __builtin_mul_overflow(width, height, &pixels) ||
      __builtin_mul_overflow(pixels, 4 + extra, &expected) || length != expected)
    return invalid("picture bytes do not match its size");
  // `pixels * 4` fits because the larger product did, so what remains to be tested is the job
  // number and the sides.
  return check_picture_request(job, width, height, pixels * 4);
}

ModelResult<PictureRequest> read_ai_picture_request(const RawPictureCall& call, std::uint64_t largest_side,
                                                    std::uint64_t extra) {
  auto headers = read_picture_headers(call);
  if (!headers) return headers.error();
  const auto& h = headers.value();
  if (auto checked = check_ai_picture_request(h.job, h.width, h.height, call.body->size(), largest_side, extra);
      !checked)
    return checked.error();
  return copied(h, *call.body);
}

}  // namespace marrowlace::models
