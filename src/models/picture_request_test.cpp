/*
 * Checks which picture requests are read and which refusal the others get. Table rows go through
 * one parameterized test, whose helper builds the headers and body, picks a reader and returns the
 * refusal text. Many rows break two rules at once, so the expected text also fixes the order of
 * the checks. Two separate tests cover the copied values and the header lookup.
 */
#include "models/picture_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace marrowlace::models {
namespace {

// The headers and body of one call; a header set to nullopt is left out.
struct Call {
  // The defaults make a valid request, 2 × 1 pixels with 2 * 1 * 4 = 8 bytes, so a row names only
  // the fields it changes.
  std::optional<std::string> job = "7";
  std::optional<std::string> width = "2";
  std::optional<std::string> height = "1";
  std::optional<std::size_t> body = 8;  // bytes; nullopt: a JSON payload

  RequestHeaders headers() const {
    RequestHeaders h;
    if (job) h["x-vq-job"] = *job;
    if (width) h["x-vq-width"] = *width;
    if (height) h["x-vq-height"] = *height;
    return h;
  }
};

// The refusal text, or "" when the request reads. `largest` 0 reads it as
// background removal does, else as an AI tool with that side and `extra`.
std::string refusal(const Call& call, std::uint64_t largest = 0, std::uint64_t extra = 0) {
  // The headers and the bytes need named locals here: the raw call holds a reference to the one
  // and a span over the other, and both must outlive the read.
  const auto headers = call.headers();
  std::vector<std::uint8_t> bytes(call.body.value_or(0), 0x5a);
  const RawPictureCall raw{call.body ? std::optional(std::span<const std::uint8_t>(bytes)) : std::nullopt, headers};
  const auto read = largest == 0 ? read_picture_request(raw) : read_ai_picture_request(raw, largest, extra);
  if (read) return "";
  // Checked here for every refused row, so the table needs to list texts only.
  EXPECT_EQ(read.error().code, ErrorKind::invalid);
  return read.error().message;
}

// The name becomes the suffix of the test's name, so it must be unique within its suite and hold
// only letters, digits and underscores. A `largest` of 0 chooses the background removal reader.
struct RequestCase {
  const char* name;
  Call call;
  std::uint64_t largest;
  std::uint64_t extra;
  const char* refusal;
};

class PictureRequests : public ::testing::TestWithParam<RequestCase> {};

// The helper returns a std::string, so the comparison with the row's C string is by content and
// not by pointer.
TEST_P(PictureRequests, ReadOrRefuseWithTheirText) {
  const auto& c = GetParam();
  EXPECT_EQ(refusal(c.call, c.largest, c.extra), c.refusal);
}

constexpr const char* kBadWidth = "missing or bad x-vq-width header";
constexpr const char* kSides = "picture must be 1\u20133000 px a side";
constexpr const char* kLength = "picture bytes do not match its size";

// Mostly varies the width, the header read between the other two. The row "past_64_bits" holds
// 2^64, one above the largest value the parser takes. "job_read_first" breaks two headers and
// expects the job's text, and the JSON row shows that a missing body is reported before a bad
// header.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureRequests,
    ::testing::Values(
        RequestCase{"plain", {}, 0, 0, ""}, RequestCase{"leading_space_and_tab", {.width = " \t2 "}, 0, 0, ""},
        RequestCase{"leading_plus", {.width = "+2"}, 0, 0, ""},
        RequestCase{"leading_zeros", {.width = "002"}, 0, 0, ""},
        RequestCase{"letters_after_digits", {.width = "2px"}, 0, 0, kBadWidth},
        RequestCase{"negative", {.width = "-2"}, 0, 0, kBadWidth},
        RequestCase{"plus_alone", {.width = "+"}, 0, 0, kBadWidth},
        RequestCase{"empty", {.width = ""}, 0, 0, kBadWidth}, RequestCase{"blank", {.width = "  "}, 0, 0, kBadWidth},
        RequestCase{"space_inside", {.width = "1 2"}, 0, 0, kBadWidth},
        RequestCase{"control_byte", {.width = "2\n"}, 0, 0, kBadWidth},
        RequestCase{"past_64_bits", {.width = "18446744073709551616"}, 0, 0, kBadWidth},
        RequestCase{"missing", {.width = std::nullopt}, 0, 0, kBadWidth},
        RequestCase{"job_read_first", {.job = "x", .width = "x"}, 0, 0, "missing or bad x-vq-job header"},
        RequestCase{"height_read_last", {.height = "x"}, 0, 0, "missing or bad x-vq-height header"},
        RequestCase{
            "json_body_before_any_header", {.job = "x", .body = std::nullopt}, 0, 0, "expected raw picture bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Probes both sides of each limit: job 4294967295 passes and the next number fails, and 1 × 3000
// pixels pass with 12000 bytes where a width of 3001 fails despite a matching body. The huge width
// expects the side text, which shows that the sides are refused before they are multiplied.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureRequests,
    ::testing::Values(RequestCase{"top_job", {.job = "4294967295"}, 0, 0, ""},
                      RequestCase{"job_past_32_bits", {.job = "4294967296"}, 0, 0, "bad job id"},
                      RequestCase{
                          "job_before_sides", {.job = "4294967296", .width = "0", .body = 0}, 0, 0, "bad job id"},
                      RequestCase{"one_by_one", {.width = "1", .height = "1", .body = 4}, 0, 0, ""},
                      RequestCase{"zero_width", {.width = "0", .body = 0}, 0, 0, kSides},
                      RequestCase{"width_3001", {.width = "3001", .body = 3001 * 4}, 0, 0, kSides},
                      RequestCase{"height_3000", {.width = "1", .height = "3000", .body = 12000}, 0, 0, ""},
                      RequestCase{"short_body", {.body = 7}, 0, 0, kLength},
                      RequestCase{"long_body", {.body = 9}, 0, 0, kLength},
                      RequestCase{"huge_sides_wrong_body", {.width = "18446744073709551615"}, 0, 0, kSides}),
    [](const auto& info) { return std::string(info.param.name); });

// The AI reader checks its own side limit, then the length, then the job and the lower side limit.
// Hence a bad job with 7 bytes reports the length, while the same job with 8 bytes reports the
// job. A width of 0 with an empty body matches in length and fails only at the sides. With a mask,
// 2 * 1 * (4 + 1) = 10 bytes are needed; the largest `extra` would wrap `4 + extra` to 3 if it
// were not refused first.
INSTANTIATE_TEST_SUITE_P(
    AiTools, PictureRequests,
    ::testing::Values(
        RequestCase{
            "select_3001", {.width = "3001", .body = 3001 * 4}, 3000, 0, "picture must be at most 3000 px a side"},
        RequestCase{"upscale_600_by_400",
                    {.width = "600", .height = "400", .body = 600 * 400 * 4},
                    512,
                    0,
                    "picture must be at most 512 px a side"},
        RequestCase{"upscale_512", {.width = "512", .height = "512", .body = 512 * 512 * 4}, 512, 0, ""},
        RequestCase{"removal_with_mask", {.body = 10}, 3000, 1, ""},
        RequestCase{"removal_without_mask", {.body = 8}, 3000, 1, kLength},
        RequestCase{"zero_side_after_length", {.width = "0", .body = 0}, 3000, 0, kSides},
        RequestCase{"job_after_length", {.job = "4294967296"}, 3000, 0, "bad job id"},
        RequestCase{"length_before_job", {.job = "4294967296", .body = 7}, 3000, 0, kLength},
        RequestCase{"extra_that_overflows", {}, 3000, 18446744073709551615ULL, kLength},
        RequestCase{"json_body", {.body = std::nullopt}, 512, 0, "expected raw picture bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pixels of 4 + 1 bytes make 10. The byte values all differ, so a lost mask or a changed order
// would show.
TEST(PictureRequest, CopiesTheBodyWithItsNumbers) {
  const RequestHeaders headers{{"x-vq-job", "9"}, {"x-vq-width", "1"}, {"x-vq-height", "2"}};
  const std::vector<std::uint8_t> body{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const auto read = read_ai_picture_request({std::span<const std::uint8_t>(body), headers}, 3000, 1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value().job, 9U);
  EXPECT_EQ(read.value().width, 1U);
  EXPECT_EQ(read.value().height, 2U);
  EXPECT_EQ(read.value().bytes, body);
}

// The map holds lower-case keys and compares exactly, so this passes only because the lookup
// lowers the name it is given.
TEST(PictureRequest, FindsAHeaderAskedForInAnotherCase) {
  const RequestHeaders headers{{"x-vq-width", "640"}};
  const auto read = read_number_header(headers, "X-VQ-Width");
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value(), 640U);
}

}  // namespace
}  // namespace marrowlace::models
