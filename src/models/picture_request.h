#pragma once
// A picture sent to a model command: raw RGBA bytes as the body (rows top to
// bottom, 4 bytes a pixel, then any extra bytes a pixel the command takes,
// such as a mask), the job number and the sides in the headers `x-vq-job`,
// `x-vq-width` and `x-vq-height`. Every refusal has the kind "invalid", and
// nothing is allocated for the picture before all checks pass.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_error.h"

namespace marrowlace::models {

// Header names in lower case, as the command channel hands them over.
using RequestHeaders = std::map<std::string, std::string, std::less<>>;

// A request as the channel hands it over: the raw body, or nothing when the
// request came with a JSON payload instead.
struct RawPictureCall {
  std::optional<std::span<const std::uint8_t>> body;
  const RequestHeaders& headers;
};

struct PictureRequest {
  std::uint32_t job = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bytes;  // the RGBA part, then the extra bytes a pixel
};

// The largest side any model command takes.
constexpr std::uint64_t kLargestPictureSide = 3000;

// An unsigned decimal header below 2^64: visible ASCII and tabs only,
// surrounding spaces and tabs ignored, an optional leading "+". Anything
// else, or no such header: "missing or bad {name} header".
ModelResult<std::uint64_t> read_number_header(const RequestHeaders& headers, std::string_view name);

// The picture of background removal (sides up to 3000, RGBA only).
ModelResult<PictureRequest> read_picture_request(const RawPictureCall& call);

// The checks every picture passes, in order: the job number, the sides,
// the RGBA length.
ModelResult<Done> check_picture_request(std::uint64_t job, std::uint64_t width, std::uint64_t height,
                                        std::uint64_t length);

// The picture of an AI tool: at most `largest_side` a side and `extra` bytes
// a pixel after the RGBA bytes.
ModelResult<PictureRequest> read_ai_picture_request(const RawPictureCall& call, std::uint64_t largest_side,
                                                    std::uint64_t extra);

ModelResult<Done> check_ai_picture_request(std::uint64_t job, std::uint64_t width, std::uint64_t height,
                                           std::uint64_t length, std::uint64_t largest_side, std::uint64_t extra);

}  // namespace marrowlace::models
