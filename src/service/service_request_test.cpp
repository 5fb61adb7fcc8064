/*
 * Runs send_service_request against a live MakerService and checks what the service saw and what
 * the caller got back. A test scripts answers by path, sends requests through the fixture, then
 * compares the result, and in several tests the list from take_requests. The service is shared by
 * the whole suite, so a test has to script its own answers before it sends. An HTTP status of any
 * kind counts as a result here, while refusals and failed transfers come back as an error with a
 * kind and a message.
 */
#include "service/service_request.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "base/testing/beside_program.h"
#include "service/testing/maker_service.h"

namespace marrowlace::service {
namespace {

using nlohmann::json;
using testing::MakerService;

class ServiceRequest : public ::testing::Test {
 protected:
  // Started once for the suite, not once for each test; the reset below destroys it after the last
  // test.
  static void SetUpTestSuite() { service_ = std::make_unique<MakerService>(beside_program(MARROWLACE_MAKER_SERVICE)); }
  static void TearDownTestSuite() { service_.reset(); }
  static MakerService& service() { return *service_; }
  // The deadline is left unset, so a test that needs a short or long one copies this endpoint and
  // fills it in.
  static ServiceEndpoint endpoint() { return {.origin = service_->origin(), .ca_file = service_->ca_file()}; }

  // The default argument is evaluated at each call, after SetUpTestSuite has run, so it can read
  // the origin of the running service.
  static ServiceResult send(const ApiRequest& request, const ServiceEndpoint& to = endpoint()) {
    return send_service_request(to, request);
  }
  static void expect_refused(const ServiceResult& result, ServiceErrorKind kind, const char* message) {
    // The ASSERT guards the reads of error() below. It leaves this helper only, so the calling
    // test carries on with its next check.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, kind);
    EXPECT_EQ(result.error().message, message);
  }

 private:
  static inline std::unique_ptr<MakerService> service_;
};

ApiRequest get(std::string path) { return {.method = "GET", .path = std::move(path)}; }

TEST_F(ServiceRequest, SendsTheHeadersAndBodyOfTheRequest) {
  // A nested list of pairs that start with a string becomes a JSON object, here one keyed by path.
  // The query belongs to the key.
  service().script({{"/api/v1/echo?a=1&b=2", {{"status", 201}, {"body", "{\"ok\":true}"}}}});
  // The body holds a character outside ASCII, which takes two bytes in UTF-8, to show that text
  // arrives unchanged.
  const auto result = send({.method = "POST",
                            .path = "/api/v1/echo?a=1&b=2",
                            .body = "{\"x\":\"é\"}",
                            .bearer = "tok",
                            .if_none_match = "\"v1\""});
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(result.value().status, 201);
  EXPECT_EQ(result.value().body, "{\"ok\":true}");
  const auto seen = service().take_requests();
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_EQ(seen[0]["method"], "POST");
  EXPECT_EQ(seen[0]["url"], "/api/v1/echo?a=1&b=2");
  EXPECT_EQ(seen[0]["body"], "{\"x\":\"é\"}");
  // The request named no accept, content-type or user-agent, so these values come from the sender
  // itself. The names are looked up in lower case.
  const auto& headers = seen[0]["headers"];
  EXPECT_EQ(headers["accept"], "application/json");
  EXPECT_EQ(headers["authorization"], "Bearer tok");
  EXPECT_EQ(headers["if-none-match"], "\"v1\"");
  EXPECT_EQ(headers["content-type"], "application/json");
  EXPECT_EQ(headers["user-agent"], "Marrowlace/0.1.0");
}

TEST_F(ServiceRequest, RefusedRequestsNeverReachTheService) {
  service().script(json::object());
  // One reason for each entry: upper case in the path, percent escapes whole or cut short, a
  // bearer token on a support path, a body of 512 * 1024 + 1 bytes, and a line break in the token
  // that would otherwise start a header of its own.
  const std::vector<ApiRequest> refused = {
      get("/API/V1/x"),
      get("/api/v1/a%20b"),
      get("/api/v1/a%25"),
      get("/api/v1/a%2F%2Fb"),
      get("/api/v1/a%4"),
      get("/api/v1/BETA"),
      {.method = "GET", .path = "/api/v1/support/x", .bearer = "t"},
      {.method = "POST", .path = "/api/v1/x", .body = std::string(524'289, ' ')},
      {.method = "GET", .path = "/api/v1/x", .bearer = "a\r\nx-injected: 1"},
  };
  for (const auto& request : refused) EXPECT_FALSE(send(request).ok()) << request.path;
  // An empty list shows that the refusals came before sending, not from the service, which has no
  // scripted answers here.
  EXPECT_EQ(service().take_requests(), json::array());
  // The body limit itself is sent.
  service().script({{"/api/v1/x", {{"status", 200}, {"body", "{}"}}}});
  // 524,288 is 512 * 1024, one byte less than the refused body above, so the two cases pin the
  // limit from both sides.
  EXPECT_TRUE(send({.method = "POST", .path = "/api/v1/x", .body = std::string(524'288, ' ')}).ok());
  EXPECT_EQ(service().take_requests().size(), 1U);
}

TEST_F(ServiceRequest, PassesEveryStatusBack) {
  service().script({
      {"/api/v1/moved", {{"status", 301}, {"headers", {{"location", "/api/v1/else"}}}, {"body", "gone"}}},
      {"/api/v1/missing", {{"status", 404}, {"body", R"({"code":"nope"})"}}},
      {"/api/v1/broken", {{"status", 500}, {"body", "oops"}}},
      {"/api/v1/config", {{"status", 304}, {"headers", {{"etag", "\"abc\""}}}}},
  });
  // A 304 answer carries no body, hence the empty text in the last row.
  const std::vector<std::tuple<std::string, int, std::string>> expected = {
      {"/api/v1/moved", 301, "gone"},
      {"/api/v1/missing", 404, R"({"code":"nope"})"},
      {"/api/v1/broken", 500, "oops"},
      {"/api/v1/config", 304, ""},
  };
  for (const auto& [path, status, body] : expected) {
    const auto result = send(get(path));
    // ok() says that an answer arrived, so it holds for 404 and 500 as well.
    ASSERT_TRUE(result.ok()) << path << ": " << result.error().message;
    EXPECT_EQ(result.value().status, status) << path;
    EXPECT_EQ(result.value().body, body) << path;
  }
  EXPECT_EQ(send(get("/api/v1/config")).value().etag, "\"abc\"");
  // The redirect was not followed.
  EXPECT_EQ(service().take_requests().size(), 5U);
}

TEST_F(ServiceRequest, ReadsEtagAndRetryAfter) {
  // A plain number of seconds is read, with or without a plus sign. A negative number and the date
  // form give no value, yet the answer itself still succeeds.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> retry = {
      {"120", 120}, {"+5", 5}, {"-1", std::nullopt}, {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt}};
  for (const auto& [value, seconds] : retry) {
    service().script({{"/api/v1/r", {{"status", 503}, {"headers", {{"retry-after", value}}}}}});
    const auto result = send(get("/api/v1/r"));
    ASSERT_TRUE(result.ok()) << value;
    EXPECT_EQ(result.value().retry_after, seconds) << value;
  }
  // An etag with a byte above 0x7E is dropped, written raw so that it arrives unchanged.
  service().script({{"/api/v1/e", {{"raw", true}, {"status", 200}, {"headers", {{"etag", "\"caf\xC3\xA9\""}}}}}});
  // The two bytes 0xC3 and 0xA9 are both above the limit. The header is dropped alone and the
  // answer stays usable.
  const auto odd = send(get("/api/v1/e"));
  ASSERT_TRUE(odd.ok()) << odd.error().message;
  EXPECT_EQ(odd.value().etag, std::nullopt);
  EXPECT_EQ(odd.value().retry_after, std::nullopt);
}

TEST_F(ServiceRequest, LimitsTheAnswerByPath) {
  // One byte over 524,288. The unannounced answer comes in 4 chunks of about 131,000 bytes, each
  // far below the limit, so the running total has to catch it.
  const std::string big(524'289, 'x');
  service().script({{"/api/v1/config", {{"status", 200}, {"body", big}}},
                    {"/api/v2/store/catalogue", {{"status", 200}, {"body", big}}},
                    {"/api/v1/unannounced", {{"status", 200}, {"body", big}, {"chunks", 4}}}});
  expect_refused(send(get("/api/v1/config")), ServiceErrorKind::invalid, "response body is too large");
  expect_refused(send(get("/api/v1/unannounced")), ServiceErrorKind::invalid, "response body is too large");
  // The same body passes on this path, so the limit depends on the path and not on the answer.
  const auto store = send(get("/api/v2/store/catalogue"));
  ASSERT_TRUE(store.ok()) << store.error().message;
  EXPECT_EQ(store.value().body.size(), big.size());
}

TEST_F(ServiceRequest, RefusesBrokenAnswers) {
  service().script({{"/api/v1/cut", {{"status", 200}, {"body", std::string(1000, 'x')}, {"cutAfter", 100}}},
                    {"/api/v1/latin1", {{"status", 200}, {"bodyBase64", "Y2Fm6Q=="}}}});
  // A body that stops after 100 of its 1,000 bytes counts as offline, whereas one that arrives
  // whole in a wrong encoding counts as invalid.
  expect_refused(send(get("/api/v1/cut")), ServiceErrorKind::offline, "response interrupted");
  expect_refused(send(get("/api/v1/latin1")), ServiceErrorKind::invalid, "response encoding");
}

TEST_F(ServiceRequest, FailsOfflineWithoutAnAnswer) {
  service().script({{"/api/v1/hang", {{"hang", true}}}});
  auto quick = endpoint();
  // Short enough to keep the test quick; the hanging path never answers within it.
  quick.deadline = std::chrono::milliseconds(300);
  expect_refused(send(get("/api/v1/hang"), quick), ServiceErrorKind::offline, "the request timed out");
  // A refused connection and a certificate that cannot be verified give the same message, while a
  // timeout has its own.
  expect_refused(send(get("/api/v1/x"), {.origin = "https://127.0.0.1:1", .ca_file = service().ca_file()}),
                 ServiceErrorKind::offline, "could not reach the server");
  // The system's authorities do not trust the test authority.
  expect_refused(send(get("/api/v1/x"), {.origin = service().origin()}), ServiceErrorKind::offline,
                 "could not reach the server");
}

TEST_F(ServiceRequest, HangingRequestsDoNotHoldUpOthers) {
  service().script({{"/api/v1/hang", {{"hang", true}}}, {"/api/v1/quick", {{"status", 200}, {"body", "{}"}}}});
  auto slow = endpoint();
  // Long enough that the two requests are still pending when the third is answered, and still an
  // upper bound on their wait.
  slow.deadline = std::chrono::seconds(20);
  // Each call runs on its own thread and holds `slow` by reference. The futures are declared after
  // it, so they are destroyed first, and their destructors wait for the threads even if an ASSERT
  // leaves the test early.
  auto first = std::async(std::launch::async, [&] { return send(get("/api/v1/hang"), slow); });
  auto second = std::async(std::launch::async, [&] { return send(get("/api/v1/hang"), slow); });
  // Both are with the service before the third starts.
  std::size_t arrived = 0;
  while (arrived < 2) {
    // Adds up the sizes because the two requests may show up in different takes.
    arrived += service().take_requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto third = send(get("/api/v1/quick"));
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(third.value().status, 200);
  // The hanging two are still waiting once the third has its answer.
  EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  // Ending the service's hung answers ends them.
  service().script(json::object());
  service().release_hanging();
  // get() blocks until the call returns. The kind of error is left open; what counts is that both
  // calls end without a result.
  EXPECT_FALSE(first.get().ok());
  EXPECT_FALSE(second.get().ok());
}

}  // namespace
}  // namespace marrowlace::service
