/*
 * Tests the path check on its own, and `fonts_api_get` against a service that is started once and
 * shared by the whole suite. Each of the service tests scripts answers by path, calls through
 * `get`, and then examines the parsed frame, the refusal or the requests the service recorded. As
 * the service outlives the single test, each one sets its own script before its first call.
 */
#include "service/font_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/testing/beside_program.h"
#include "service/testing/maker_service.h"

namespace marrowlace::service {
namespace {

using nlohmann::json;
using testing::MakerService;

using FontResult = Result<std::vector<std::uint8_t>, ServiceErrorKind>;

struct Frame {
  std::string text;  // the header as sent, keys in their order
  // This type keeps its keys sorted, so the order they were sent in can be checked only through
  // `text`.
  json header;
  std::string body;
};

Frame parse_frame(const std::vector<std::uint8_t>& bytes) {
  EXPECT_GE(bytes.size(), 4U);
  // Undoes the little-endian length: 44, 1, 0, 0 gives 44 + 256 = 300. The last byte is widened
  // first, because 128 or more shifted by 24 does not fit a 32-bit int.
  const std::size_t n = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::size_t>(bytes[3]) << 24);
  EXPECT_LE(4 + n, bytes.size());
  const auto end = bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n);
  std::string text(bytes.begin() + 4, end);
  return {text, json::parse(text), std::string(end, bytes.end())};
}

class FontApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<MakerService>(beside_program(MARROWLACE_MAKER_SERVICE)); }
  static void TearDownTestSuite() { service_.reset(); }
  static MakerService& service() { return *service_; }
  static ServiceEndpoint endpoint() { return {.origin = service_->origin(), .ca_file = service_->ca_file()}; }

  // The default for `to` is evaluated at each call, by which time the suite's service is running;
  // a test passes its own endpoint to change the origin, authority or deadline.
  static FontResult get(const std::string& path, const std::optional<std::string>& etag = std::nullopt,
                        const ServiceEndpoint& to = endpoint()) {
    return fonts_api_get(to, path, etag);
  }
  // Gives an empty frame after an error, so the test goes on to its own checks without reading a
  // value that is not there.
  static Frame framed(const FontResult& result) {
    EXPECT_TRUE(result.ok()) << result.error().message;
    return result.ok() ? parse_frame(result.value()) : Frame{};
  }
  // Has to return void, because ASSERT_FALSE leaves through a plain return; that ends this helper
  // and not the test that called it.
  static void expect_refused(const FontResult& result, ServiceErrorKind kind, const char* message) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, kind);
    EXPECT_EQ(result.error().message, message);
  }

 private:
  static inline std::unique_ptr<MakerService> service_;
};

// Many cases sit on both sides of a limit: 40 and 41 characters for the id in a weight file, 81
// and 82 for a family, 39, 40 and 41 for a digest, 128 and 129 groups for a preview.
// "400-normal.ttf" fails because "400" has no dash left to part an id from the weight.
TEST(FontApiPath, AllowsOnlyTheFixedForms) {
  const std::string family = "/api/v1/fonts/google/roboto/";
  std::string groups_128 = "41";
  // Adds 127 groups to the first one for the full 128; a later case appends one more and must be
  // refused.
  for (int i = 1; i < 128; ++i) groups_128 += "-41";
  const struct {
    std::string path;
    bool allowed;
  } cases[] = {
      {"/api/v1/fonts/catalogue", true},
      {"/api/v1/fonts/google", true},
      {"/api/v1/fonts/catalogue/", false},
      {"/api/v1/fonts/Google", false},
      {"/api/v1/fonts/catalogue?x=1", false},
      {"/api/v1/fonts/google#top", false},
      {family + "roboto-400-normal.ttf", true},
      {family + "roboto-1000-italic.ttf", true},
      {family + "latin-ext-700-normal.ttf", true},
      {family + "LICENSE", true},
      {family + "preview-41-42-1f600.ttf", true},
      {family + "preview-" + groups_128 + ".ttf", true},
      {family + "roboto-450-normal.ttf", false},
      {family + "roboto-400-bold.ttf", false},
      {family + "roboto-400-normal.otf", false},
      {family + "-roboto-400-normal.ttf", false},
      {family + "400-normal.ttf", false},
      {family + std::string(41, 'a') + "-400-normal.ttf", false},
      {family + std::string(40, 'a') + "-400-normal.ttf", true},
      {family + "preview-1000000-41.ttf", false},
      {family + "preview-" + groups_128 + "-41.ttf", false},
      {family + "preview-41--42.ttf", false},
      {family + "preview-4A.ttf", false},
      {family + "license", false},
      {family + "../catalogue", false},
      {"/api/v1/fonts/google/" + std::string(81, 'a') + "/LICENSE", true},
      {"/api/v1/fonts/google/" + std::string(82, 'a') + "/LICENSE", false},
      {"/api/v1/fonts/google/-roboto/LICENSE", false},
      {"/api/v1/fonts/google/Roboto/LICENSE", false},
      {"/api/v1/fonts/google/roboto/x/LICENSE", false},
      {"/api/v1/fonts/files/" + std::string(40, 'a'), true},
      {"/api/v1/fonts/files/0123456789abcdef0123456789abcdef01234567", true},
      {"/api/v1/fonts/files/" + std::string(39, 'a'), false},
      {"/api/v1/fonts/files/" + std::string(41, 'a'), false},
      {"/api/v1/fonts/files/" + std::string(40, 'A'), false},
      {"/api/v1/fonts/files/" + std::string(40, 'g'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(check_font_api_path(c.path), c.allowed) << c.path;
  // The prefix takes 20 characters and the digest 40.
  EXPECT_EQ(("/api/v1/fonts/files/" + std::string(40, 'a')).size(), 60U);
}

TEST_F(FontApi, RefusedPathsNeverReachTheService) {
  service().script(json::object());
  for (const char* path :
       {"/api/v1/fonts/catalogue/", "/api/v1/fonts/Google", "/api/v1/fonts/catalogue?a=1", "/api/v1/account"}) {
    expect_refused(get(path), ServiceErrorKind::forbidden, "not a font path");
  }
  // The refusal alone would not prove that nothing was sent; the empty record does.
  EXPECT_EQ(service().take_requests(), json::array());
}

TEST_F(FontApi, FramesTheAnswerWithItsEtagAndSendsOnlyTheConditionalHeader) {
  service().script(
      {{"/api/v1/fonts/catalogue", {{"status", 200}, {"body", R"({"catalogue":"a.b.c"})"}, {"etag", R"("v7")"}}},
       {"/api/v1/fonts/google/roboto/LICENSE", {{"status", 404}, {"body", "gone"}}}});
  const auto fresh = framed(get("/api/v1/fonts/catalogue"));
  // Compared as text, which also pins the order of the keys and the escaped quotes of the tag.
  EXPECT_EQ(fresh.text, R"({"status":200,"etag":"\"v7\"","retryAfter":null})");
  EXPECT_EQ(fresh.body, "{\"catalogue\":\"a.b.c\"}");

  // Sending the tag back as the condition brings a 304, which arrives as a frame with an empty
  // body and not as an error.
  const auto same = framed(get("/api/v1/fonts/catalogue", "\"v7\""));
  EXPECT_EQ(same.text, R"({"status":304,"etag":"\"v7\"","retryAfter":null})");
  EXPECT_EQ(same.body, "");

  const auto missing = framed(get("/api/v1/fonts/google/roboto/LICENSE"));
  EXPECT_EQ(missing.header["status"], 404);
  EXPECT_EQ(missing.body, "gone");

  const auto seen = service().take_requests();
  ASSERT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen[0]["method"], "GET");
  EXPECT_FALSE(seen[0]["headers"].contains("if-none-match"));
  EXPECT_EQ(seen[1]["headers"]["if-none-match"], "\"v7\"");
  EXPECT_EQ(seen[1]["headers"]["user-agent"], "Marrowlace/0.1.0");
  // Fails on any header besides these four, so one that the HTTP client adds by itself would show
  // up here.
  for (const auto& [name, value] : seen[1]["headers"].items()) {
    EXPECT_TRUE(name == "host" || name == "user-agent" || name == "accept" || name == "if-none-match") << name;
  }
}

// A leading plus is accepted, while a date, an empty value and two numbers leave null. So does the
// row of twenty nines, which is beyond the largest 64-bit value of about 18 quintillion.
TEST_F(FontApi, ReadsRetryAfterOnlyAsSeconds) {
  const struct {
    const char* value;
    json expected;
  } cases[] = {{"120", 120},
               {"+5", 5},
               {"Wed, 21 Oct 2026 07:28:00 GMT", nullptr},
               {"", nullptr},
               {"99999999999999999999", nullptr},
               {"1 2", nullptr}};
  for (const auto& c : cases) {
    service().script({{"/api/v1/fonts/google", {{"status", 429}, {"headers", {{"retry-after", c.value}}}}}});
    const auto frame = framed(get("/api/v1/fonts/google"));
    EXPECT_EQ(frame.header["status"], 429) << c.value;
    EXPECT_EQ(frame.header["retryAfter"], c.expected) << c.value;
  }
}

TEST_F(FontApi, AnInjectedConditionalHeaderIsNeverSent) {
  service().script({{"/api/v1/fonts/catalogue", {{"status", 200}, {"body", "{}"}}}});
  // A line break inside the value would end the header and begin another, so the pair and each of
  // its two characters alone are tried.
  for (const char* etag : {"\"a\"\r\nx-injected: 1", "\"a\"\nx", "\"a\"\rx"}) {
    expect_refused(get("/api/v1/fonts/catalogue", std::string(etag)), ServiceErrorKind::offline,
                   "could not reach the server");
  }
  // The length is given because a string built from the bare literal would end at the NUL and hold
  // just "a".
  expect_refused(get("/api/v1/fonts/catalogue", std::string("a\0b", 3)), ServiceErrorKind::offline,
                 "could not reach the server");
  EXPECT_EQ(service().take_requests(), json::array());
}

TEST_F(FontApi, ARedirectIsFramedNotFollowed) {
  service().script({{"/api/v1/fonts/google",
                     {{"status", 302}, {"headers", {{"location", "http://127.0.0.1:9/elsewhere"}}}, {"body", ""}}},
                    {"/api/v1/fonts/catalogue", {{"redirect", "/api/v1/fonts/google"}}}});
  EXPECT_EQ(framed(get("/api/v1/fonts/google")).header["status"], 302);
  EXPECT_EQ(framed(get("/api/v1/fonts/catalogue")).header["status"], 301);
  // The catalogue's redirect points to a path that is scripted too, so following it would have
  // added a third request.
  EXPECT_EQ(service().take_requests().size(), 2U);
}

// Both answers are 25,165,825 bytes long, one over the cap and so the smallest size that must be
// refused.
TEST_F(FontApi, CapsTheBodyAt24MiBAnnouncedOrCounted) {
  const std::string path = "/api/v1/fonts/files/" + std::string(40, 'a');
  // Announced: refused before the body is read.
  service().script({{path, {{"status", 200}, {"pattern", kMaxFontAnswerBytes + 1}}}});
  expect_refused(get(path), ServiceErrorKind::invalid, "response body is too large");
  // Unannounced: cut as the count passes the cap.
  service().script({{path, {{"status", 200}, {"pattern", kMaxFontAnswerBytes + 1}, {"chunks", 8}, {"pace", 1}}}});
  expect_refused(get(path), ServiceErrorKind::invalid, "response body is too large");
}

TEST_F(FontApi, FailuresOfTheExchangeAreOffline) {
  const std::string path = "/api/v1/fonts/google";
  service().script({{path, {{"hang", true}}}});
  // A copy with a deadline of its own, so the hanging answer costs 400 ms here instead of the
  // default 60 seconds.
  auto quick = endpoint();
  quick.deadline = std::chrono::milliseconds(400);
  expect_refused(get(path, std::nullopt, quick), ServiceErrorKind::offline, "the request timed out");
  service().release_hanging();

  // Breaks off after 1000 of 100,000 bytes, so the failure comes once data is already arriving and
  // gets a message different from that of a failed connection.
  service().script({{path, {{"status", 200}, {"pattern", 100'000}, {"cutAfter", 1000}}}});
  expect_refused(get(path), ServiceErrorKind::offline, "the download stopped");

  // The service's own authority is not the system's: no TLS without it.
  expect_refused(get(path, std::nullopt, {.origin = service().origin()}), ServiceErrorKind::offline,
                 "could not reach the server");
  // Relies on nothing listening on port 1, so that the connection itself fails.
  expect_refused(get(path, std::nullopt, {.origin = "https://127.0.0.1:1"}), ServiceErrorKind::offline,
                 "could not reach the server");
  // http is never spoken.
  expect_refused(get(path, std::nullopt, {.origin = "http://127.0.0.1:1"}), ServiceErrorKind::offline,
                 "could not reach the server");
}

}  // namespace
}  // namespace marrowlace::service
