/*
 * Exercises the request rules from both sides, with tables of requests that must be refused or
 * must pass and a random search for forms that slip through. The refusal table pins kind and text,
 * and so also the order of the checks where a request breaks several rules. The fuzz test asks
 * check_path alone and judges what passed by obeys_form, a second statement of the form rules. Its
 * seed is fixed, so a failure comes back on the next run.
 */
#include "service/request_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace marrowlace::service {
namespace {

struct Refusal {
  const char* what;
  ApiRequest request;
  ServiceErrorKind kind;
  const char* message;
};

// Leaves body, bearer and if_none_match empty, so the path alone decides the outcome.
ApiRequest get(std::string path) { return {.method = "GET", .path = std::move(path)}; }

TEST(RequestRules, RefusesEveryBrokenRuleWithItsText) {
  constexpr auto F = ServiceErrorKind::forbidden;
  // 8 bytes of prefix and 505 letters make 513, one more than kMaxPathBytes.
  const std::string long_path = "/api/v1/" + std::string(505, 'a');
  const std::string support = std::string(kSupportReports);
  std::string over_support_limit;
  over_support_limit.resize(kMaxSupportBodyBytes + 1, ' ');
  // Several rows break more than one rule or sit between two. The full address also holds "//" but
  // is refused for its prefix, which check_form tests first. A bad slug makes the path no store
  // route, so it too gets the prefix text. "/api/v1%2Fx" fails in its raw form, before decoding
  // could supply the slash.
  const std::vector<Refusal> cases = {
      {"method in lower case", {.method = "get", .path = "/api/v1/x"}, F, "only GET and POST are allowed"},
      {"PUT", {.method = "PUT", .path = "/api/v1/x"}, F, "only GET and POST are allowed"},
      {"513 bytes", get(long_path), F, "path is too long"},
      {"capital prefix", get("/API/V1/x"), F, "raw path must be under /api/v1/"},
      {"full address", get("https://example.org/api/v1/x"), F, "raw path must be under /api/v1/"},
      {"dots", get("/api/v1/a/../b"), F, "raw path is not a plain API path"},
      {"double slash", get("/api/v1//x"), F, "raw path is not a plain API path"},
      {"backslash", get("/api/v1/a\\b"), F, "raw path is not a plain API path"},
      {"at sign", get("/api/v1/a@b"), F, "raw path is not a plain API path"},
      {"fragment", get("/api/v1/a#b"), F, "raw path is not a plain API path"},
      {"raw space", get("/api/v1/a b"), F, "raw path contains control characters"},
      {"raw U+0085", get("/api/v1/a\xC2\x85"), F, "raw path contains control characters"},
      {"encoded space", get("/api/v1/a%20b"), F, "decoded path contains control characters"},
      {"encoded percent", get("/api/v1/a%25"), F, "path is double-encoded"},
      {"two encoded slashes", get("/api/v1/a%2F%2Fb"), F, "decoded path is not a plain API path"},
      {"encoded dots", get("/api/v1/%2E%2E/x"), F, "decoded path is not a plain API path"},
      {"one digit at the end", get("/api/v1/a%4"), F, "path has a malformed percent-escape"},
      {"lone percent at the end", get("/api/v1/a%"), F, "path has a malformed percent-escape"},
      {"not hexadecimal", get("/api/v1/a%G1b"), F, "path has a malformed percent-escape"},
      {"decodes to bad UTF-8", get("/api/v1/a%FFb"), F, "path has a malformed percent-escape"},
      {"encoded prefix", get("/api/v1%2Fx"), F, "raw path must be under /api/v1/"},
      {"POST to the catalogue",
       {.method = "POST", .path = "/api/v2/store/catalogue"},
       F,
       "store read routes only allow GET"},
      {"POST to a listing",
       {.method = "POST", .path = "/api/v2/store/listings/a-1"},
       F,
       "store read routes only allow GET"},
      {"listing slug in capitals", get("/api/v2/store/listings/Abc"), F, "raw path must be under /api/v1/"},
      {"listing slug of 101", get("/api/v2/store/listings/" + std::string(101, 'a')), F,
       "raw path must be under /api/v1/"},
      {"other store route", get("/api/v2/store/stream"), F, "raw path must be under /api/v1/"},
      {"capital beta path", get("/api/v1/BETA"), F, "this build does not send beta usage"},
      {"below beta", get("/api/v1/beta/usage"), F, "this build does not send beta usage"},
      {"encoded beta", get("/api/v1/%62eta/x"), F, "this build does not send beta usage"},
      {"support path with a bearer",
       {.method = "POST", .path = support, .bearer = "t"},
       F,
       "support requests never carry the account token"},
      {"capital support path with a bearer",
       {.method = "GET", .path = "/api/v1/SUPPORT/x", .bearer = "t"},
       F,
       "support requests never carry the account token"},
      {"body of 524,289 bytes",
       {.method = "POST", .path = "/api/v1/x", .body = std::string(524'289, ' ')},
       ServiceErrorKind::invalid,
       "request body is too large"},
      {"support body over 8 MiB",
       {.method = "POST", .path = support, .body = over_support_limit},
       ServiceErrorKind::invalid,
       "request body is too large"},
      {"support body limit only on the exact path",
       {.method = "POST", .path = "/api/v1/support/reports?x=1", .body = std::string(524'289, ' ')},
       ServiceErrorKind::invalid,
       "request body is too large"},
  };
  for (const auto& c : cases) {
    const auto refusal = check_request(c.request);
    // Has to be an ASSERT: the next lines dereference refusal, so an empty one must end the test
    // here.
    ASSERT_TRUE(refusal.has_value()) << c.what;
    EXPECT_EQ(refusal->code, c.kind) << c.what;
    EXPECT_EQ(refusal->message, c.message) << c.what;
  }
}

TEST(RequestRules, PassesPlainRequests) {
  // The edges that must still pass: 8 + 504 = 512 path bytes, a slug of 100, and bodies of exactly
  // 524,288 and 8,388,608 bytes. "betamax" shows that beta counts as a whole segment, and the
  // capital support path passes because it carries no bearer.
  const std::vector<ApiRequest> passing = {
      get("/api/v1/"),
      get("/api/v1/config"),
      get("/api/v1/shared?code=a&b=c"),
      get("/api/v1/betamax"),
      get("/api/v1/beta?x=1"),
      get("/api/v1/caf%C3%A9"),
      get("/api/v1/" + std::string(504, 'a')),  // exactly 512 bytes
      get("/api/v2/store/catalogue?since=3"),
      get("/api/v2/store/listings/rose-garden-2"),
      get("/api/v2/store/listings/" + std::string(100, 'a')),
      {.method = "POST", .path = "/api/v1/SUPPORT/reports"},
      {.method = "GET", .path = "/api/v1/x", .body = "{}"},
      {.method = "POST", .path = "/api/v1/x", .body = std::string(524'288, ' ')},
      {.method = "POST", .path = std::string(kSupportReports), .body = std::string(8'388'608, ' ')},
  };
  for (const auto& request : passing) EXPECT_EQ(check_request(request), std::nullopt) << request.path;
}

TEST(RequestRules, LimitsDependOnThePath) {
  // The long deadline belongs to the exact raw path; a query or capitals bring back 15 seconds.
  EXPECT_EQ(deadline_of("/api/v1/support/reports"), std::chrono::seconds(120));
  EXPECT_EQ(deadline_of("/api/v1/support/reports?x"), std::chrono::seconds(15));
  EXPECT_EQ(deadline_of("/api/v1/SUPPORT/reports"), std::chrono::seconds(15));
  EXPECT_EQ(answer_limit_of("/api/v2/store/catalogue"), kMaxStoreAnswerBytes);
  EXPECT_EQ(answer_limit_of("/api/v1/config"), kMaxAnswerBytes);
}

TEST(RequestRules, ReadsHeaderValues) {
  // 18446744073709551615 is 2^64 - 1, the largest value that fits; one more overflows and reads as
  // none, not as a wrapped number. Blanks are not trimmed at this level, since on_header strips
  // them from received values first.
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> retry = {
      {"120", 120},
      {"+5", 5},
      {"-1", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
      {"18446744073709551615", 18446744073709551615ULL},
      {"18446744073709551616", std::nullopt},
  };
  for (const auto& [value, seconds] : retry) EXPECT_EQ(retry_after_seconds(value), seconds) << value;
  // The quotes are part of the value and stay. A tab passes, while DEL and the two bytes of a
  // UTF-8 "é" do not.
  EXPECT_EQ(header_text("\"a\tb\""), "\"a\tb\"");
  EXPECT_EQ(header_text("\"caf\xC3\xA9\""), std::nullopt);
  EXPECT_EQ(header_text("\"a\x7F\""), std::nullopt);
  EXPECT_EQ(header_text(std::string(300, 'x')), std::string(200, 'x'));
}

// Every rule of the form check, restated on a decoded path that passed.
bool obeys_form(const std::string& path) {
  // Borrows is_store_read_route and is_utf8 from the rules; the other conditions are written out
  // anew, by byte instead of by code point.
  if (!path.starts_with("/api/v1/") && !is_store_read_route(path)) return false;
  if (path.find("..") != std::string::npos || path.find("//") != std::string::npos) return false;
  if (path.find_first_of("\\@#") != std::string::npos || !is_utf8(path)) return false;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    // Bytes can be compared directly: is_utf8 has passed, and in valid UTF-8 the bytes of longer
    // characters are 0x80 or higher, so none can be mistaken for a blank or DEL.
    if (byte <= 0x20 || byte == 0x7F) return false;
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < path.size() && static_cast<unsigned char>(path[i + 1]) <= 0x9F) return false;
  }
  return true;
}

TEST(RequestRules, FuzzedPathsNeverPassBrokenForms) {
  std::mt19937 random(20261216);
  // Fragments join into forms that none has alone: "%2" and "a" make the escape "%2a", "." twice
  // makes "..", and "%C2" with "%85" decodes to U+0085.
  const std::string pieces[] = {"/",   "a",    ".",   "%",   "%2",  "%2F",      "%2f",  "%25", "%20", "%C3%A9",
                                "%C2", "%85",  "%FF", "?",   "&",   "@",        "#",    "\\",  " ",   "\x7F",
                                "é",   "beta", "v1",  "%2E", "%00", "\xC2\x85", "\xFF", "-"};
  const std::string starts[] = {"/api/v1/", "/api/v2/store/listings/", "/api/v2/store/catalogue", "/", ""};
  int passed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string path = starts[random() % std::size(starts)];
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      // About one step in four adds a raw byte from 0 to 255, so NUL and broken UTF-8 occur as
      // well.
      if (random() % 4 == 0) {
        path += static_cast<char>(random() % 256);
      } else {
        path += pieces[random() % std::size(pieces)];
      }
    }
    const auto decoded = check_path(path);
    if (!decoded) continue;
    ++passed;
    EXPECT_TRUE(obeys_form(decoded.value())) << path;
    // With a "%" left in the decoded path, a second decoding could change its meaning.
    EXPECT_EQ(decoded.value().find('%'), std::string::npos) << path;
    // The raw path is what send_service_request puts in the address, so it must keep the form too.
    EXPECT_TRUE(obeys_form(path)) << path;
  }
  // The generator reaches both sides of the check.
  EXPECT_GT(passed, 500);
}

}  // namespace
}  // namespace marrowlace::service
