/*
 * Runs the real check against a scripted local service and compares the outcome as one line of
 * text. Most tests fill a table of cases, script the service's answers for each case, build an
 * updater with the fixture's helper and turn the result into "none", an offer or the error
 * message. Where it matters which requests were sent, the service's own log is compared too. The
 * last test needs no service and calls the version encoding directly.
 */
#include "updater/update_check.h"

#include <gtest/gtest.h>

#include "updater/testing/service_fixture.h"

namespace marrowlace::updater {
namespace {

using json = nlohmann::json;
using testing::json_answer;

// Without `platforms` the document lists both a bundle entry and a plain entry with different
// addresses, so the address in an offer shows which key was used.
json release_doc(const char* version, json platforms = nullptr) {
  if (platforms.is_null()) {
    platforms = {{"linux-x86_64-deb", {{"url", "https://dl.example/deb"}, {"signature", "sig-deb"}}},
                 {"linux-x86_64", {{"url", "https://dl.example/plain"}, {"signature", "sig-plain"}}}};
  }
  return {{"version", version}, {"notes", "Notes"}, {"pub_date", "2026-12-01T10:00:00Z"}, {"platforms", platforms}};
}

// Helpers shared by the tests that talk to the suite's service. `updater` gives a configuration
// that works as it stands, and a test then changes just the field it is about. `outcome` flattens
// the three possible results into text, and `asked` turns the service's log into a list of
// addresses.
class UpdateCheck : public testing::ServiceTest {
 protected:
  static Updater updater(std::vector<std::string> endpoints, const char* running = "1.2.3") {
    Updater u;
    u.endpoints = std::move(endpoints);
    u.running = parse_semver(running).value();
    u.platform = this_platform();
    // The documents here name x86_64, so the architecture is pinned; on an aarch64 build the
    // entries would otherwise not be found.
    u.platform.arch = "x86_64";
    // The service's certificate is checked against its own authority file; TimeLimitAndTrust shows
    // the check failing with another one.
    u.trust.ca_file = service().ca_file();
    return u;
  }
  // "none", "offer <version> <url>" or the error text.
  static std::string outcome(const UpdaterResult<std::optional<Update>>& r) {
    if (!r) return r.error().message;
    if (!r.value()) return "none";
    return "offer " + r.value()->version + " " + r.value()->download_url;
  }
  static std::vector<std::string> asked() {
    std::vector<std::string> urls;
    for (const auto& r : service().take_requests()) urls.push_back(r["url"]);
    return urls;
  }
};

// Covers which endpoint settles the check and which failure is reported when none does. Each case
// names the expected requests as well, since the right outcome could also come from asking an
// endpoint too many.
TEST_F(UpdateCheck, AsksTheEndpointsInOrder) {
  struct Case {
    const char* name;
    json a;  // null: A cannot be reached
    json b;  // null: B cannot be reached
    std::string result;
    std::vector<std::string> asked;
  };
  const json valid = json_answer(release_doc("1.3.0"));
  // A failed connection, a 500 and a refused document all lead on to B, while a valid release or a
  // body that is not JSON stops at A. In the refused cases A's document has the version "1.3",
  // which lacks its third number, or has no `url`.
  const std::vector<Case> cases = {
      {"a_unreachable_b_204", nullptr, {{"status", 204}}, "none", {"/b"}},
      {"a_500_b_unreachable",
       {{"status", 500}},
       nullptr,
       "error sending request for url (https://127.0.0.1:1/b): Failed to connect to 127.0.0.1 port 1 after",
       {"/a"}},
      {"a_500_b_404",
       {{"status", 500}},
       {{"status", 404}},
       "Could not fetch a valid release JSON from the remote",
       {"/a", "/b"}},
      {"a_refused_b_valid",
       json_answer({{"version", "1.3"}}),
       valid,
       "offer 1.3.0 https://dl.example/deb",
       {"/a", "/b"}},
      {"a_html_b_never_asked",
       {{"status", 200}, {"body", "<html>maintenance</html>"}},
       valid,
       "error decoding response body from " + service().url("/a") + ": not JSON",
       {"/a"}},
      {"a_refused_b_404",
       json_answer({{"version", "1.3.0"}}),
       {{"status", 404}},
       "the `url` field was not set on the updater response",
       {"/a", "/b"}},
      {"a_valid", valid, {{"status", 500}}, "offer 1.3.0 https://dl.example/deb", {"/a"}},
  };
  for (const auto& c : cases) {
    json routes = json::object();
    // An unreachable endpoint gets no route; its address points at a port where nothing listens,
    // so it never shows up among the expected requests.
    if (!c.a.is_null()) routes["/a"] = c.a;
    if (!c.b.is_null()) routes["/b"] = c.b;
    service().script(routes);
    const auto u = updater({c.a.is_null() ? unreachable("/a") : service().url("/a"),
                            c.b.is_null() ? unreachable("/b") : service().url("/b")});
    const std::string got = outcome(check_for_update(u));
    // Only the start of the text is compared, because the connection error goes on after "after"
    // with a part that varies from run to run.
    EXPECT_EQ(got.substr(0, c.result.size()), c.result) << c.name << ": " << got;
    EXPECT_EQ(asked(), c.asked) << c.name;
  }
}

// Uses the placeholders in the path and in the query. The running version 1.4.0+7 must arrive as
// 1.4.0%2B7, so the routes are scripted in their encoded form.
TEST_F(UpdateCheck, FillsBothPlaceholderSpellings) {
  service().script({{"/u/linux/x86_64/1.4.0%2B7?v=1.4.0%2B7&b=deb", {{"status", 204}}},
                    {"/p/linux/x86_64/1.4.0%2B7", {{"status", 204}}}});
  auto u = updater(
      {service().url("/u/{{target}}/{{arch}}/{{current_version}}?v={{current_version}}&b={{bundle_type}}")}, "1.4.0+7");
  EXPECT_EQ(outcome(check_for_update(u)), "none");
  // The same updater is checked again with the braces percent-encoded; this address has no bundle
  // placeholder.
  u.endpoints = {service().url("/p/%7B%7Btarget%7D%7D/%7B%7Barch%7D%7D/%7B%7Bcurrent_version%7D%7D")};
  EXPECT_EQ(outcome(check_for_update(u)), "none");
  // The log is read once after both checks, so it also shows that each check sent exactly one
  // request.
  EXPECT_EQ(asked(),
            (std::vector<std::string>{"/u/linux/x86_64/1.4.0%2B7?v=1.4.0%2B7&b=deb", "/p/linux/x86_64/1.4.0%2B7"}));
}

// Covers the order of the platform keys, a configured target and the refusals that follow the
// version decision.
TEST_F(UpdateCheck, PicksThePlatformEntry) {
  const json windows_only = {{"windows-x86_64-nsis", {{"url", "https://dl.example/exe"}, {"signature", "s"}}}};
  const json plain_only = {{"linux-x86_64", {{"url", "https://dl.example/plain"}, {"signature", "s"}}}};
  struct Case {
    const char* name;
    json doc;
    std::optional<std::string> target;
    std::string result;
  };
  // The full message is expected for a missing entry, including both keys in the order they were
  // tried. With a target set, the message names that key alone.
  const std::vector<Case> cases = {
      {"first_key_wins", release_doc("1.3.0"), std::nullopt, "offer 1.3.0 https://dl.example/deb"},
      {"second_key", release_doc("1.3.0", plain_only), std::nullopt, "offer 1.3.0 https://dl.example/plain"},
      {"fallback_message", release_doc("1.3.0", windows_only), std::nullopt,
       "None of the fallback platforms `[\"linux-x86_64-deb\", \"linux-x86_64\"]` were found in the response "
       "`platforms` object"},
      // Not offered, still a failure: the document has nothing for us.
      {"not_newer_without_entry", release_doc("1.0.0", windows_only), std::nullopt,
       "None of the fallback platforms `[\"linux-x86_64-deb\", \"linux-x86_64\"]` were found in the response "
       "`platforms` object"},
      {"target_picks_windows", release_doc("1.3.0", windows_only), "windows-x86_64-nsis",
       "offer 1.3.0 https://dl.example/exe"},
      {"target_missing", release_doc("1.3.0"), "beta-os",
       "the platform `beta-os` was not found in the response `platforms` object"},
      // The download could never fetch it: refused at the check, not offered.
      {"plain_http_package",
       release_doc("1.3.0", {{"linux-x86_64", {{"url", "http://dl.example/p"}, {"signature", "s"}}}}), std::nullopt,
       "The release's package address must use `https`: http://dl.example/p"},
  };
  for (const auto& c : cases) {
    // The route follows the `{{target}}` placeholder: the configured target if there is one,
    // otherwise the system name "linux".
    service().script({{"/r/" + c.target.value_or("linux"), json_answer(c.doc)}});
    auto u = updater({service().url("/r/{{target}}")});
    u.target = c.target;
    EXPECT_EQ(outcome(check_for_update(u)), c.result) << c.name;
  }
}

// Each row is a running version, a released version and whether downgrades are allowed. Build
// metadata does not make a version differ: 1.2.3+7 is not offered to 1.2.3 even with downgrades
// allowed. A pre-release can be newer than another, as beta.1 is than alpha.2.
TEST_F(UpdateCheck, OffersByTheVersionRule) {
  struct Case {
    const char* running;
    const char* release;
    bool downgrades;
    const char* result;
  };
  const Case cases[] = {
      {"1.2.3", "1.2.3", false, "none"},
      {"1.2.3", "1.2.3", true, "none"},
      {"1.2.3", "1.2.2", false, "none"},
      {"1.2.3", "1.2.2", true, "offer 1.2.2 https://dl.example/deb"},
      {"1.3.0-alpha.2", "1.3.0-beta.1", false, "offer 1.3.0-beta.1 https://dl.example/deb"},
      // The installed program reports 1.2.3 after installing 1.2.3+7.
      {"1.2.3", "1.2.3+7", false, "none"},
      {"1.2.3", "v1.2.3+7", true, "none"},
  };
  for (const auto& c : cases) {
    service().script({{"/r", json_answer(release_doc(c.release))}});
    auto u = updater({service().url("/r")}, c.running);
    u.allow_downgrades = c.downgrades;
    EXPECT_EQ(outcome(check_for_update(u)), c.result) << c.running << " -> " << c.release;
  }
}

// Notes and date may be missing, and they then stay empty in the update. Fields the updater does
// not know must survive in the raw document.
TEST_F(UpdateCheck, KeepsTheDocumentAndItsOptionalFields) {
  // The version has both a pre-release and a build part, so the comparison below shows that
  // neither is lost on the way into the update.
  json doc = release_doc("1.4.0-beta.2+build.7");
  doc.erase("notes");
  doc.erase("pub_date");
  doc["extra"] = {{"kept", true}};
  service().script({{"/r", json_answer(doc)}});
  auto u = updater({service().url("/r")});
  u.headers = {{"x-vq-update-channel", "beta"}};
  const auto update = check_for_update(u);
  // Both conditions are needed before the update is read: the check succeeded, and it offered
  // something.
  ASSERT_TRUE(update.ok() && update.value());
  EXPECT_EQ(update.value()->version, "1.4.0-beta.2+build.7");
  EXPECT_EQ(update.value()->current_version, "1.2.3");
  EXPECT_FALSE(update.value()->body);
  EXPECT_FALSE(update.value()->date);
  EXPECT_EQ(update.value()->raw_json["extra"]["kept"], true);
  EXPECT_EQ(update.value()->signature, "sig-deb");
  // The check's own Accept is not kept for the download.
  EXPECT_EQ(update.value()->headers, (HeaderList{{"x-vq-update-channel", "beta"}}));
  // The header list held no Accept, so the one seen here was added by the check for its own
  // request.
  const auto request = service().take_requests().at(0);
  EXPECT_EQ(request["headers"]["accept"], "application/json");
  EXPECT_EQ(request["headers"]["x-vq-update-channel"], "beta");
  EXPECT_EQ(request["headers"]["user-agent"], kUserAgent);
}

TEST_F(UpdateCheck, AConfiguredAcceptIsKept) {
  service().script({{"/r", {{"status", 204}}}});
  auto u = updater({service().url("/r")});
  // The name is in lower case on purpose: the check adds "Accept" only if no header of that name
  // exists in any spelling.
  set_header(u.headers, "accept", "application/vnd.release+json");
  EXPECT_EQ(outcome(check_for_update(u)), "none");
  EXPECT_EQ(service().take_requests().at(0)["headers"]["accept"], "application/vnd.release+json");
}

// Both failures happen in the request itself, so the client's message comes through as the
// outcome.
TEST_F(UpdateCheck, TimeLimitAndTrust) {
  service().script({{"/slow", {{"hang", true}}}, {"/r", {{"status", 204}}}});
  auto u = updater({service().url("/slow")});
  // In milliseconds; the slow route has to run into this limit for the check to end with "timed
  // out".
  u.timeout_ms = 300;
  EXPECT_NE(outcome(check_for_update(u)).find("timed out"), std::string::npos);
  // A server whose certificate the trusted authorities did not sign.
  u = updater({service().url("/r")});
  // Replaces the service's own authority file with the system's list, which does not include the
  // authority behind the test certificate.
  u.trust.ca_file = "/etc/ssl/certs/ca-certificates.crt";
  EXPECT_NE(outcome(check_for_update(u)).find("error sending request for url"), std::string::npos);
  // The second connection fails while the certificate is checked, before any HTTP request is sent,
  // so the service has nothing to log for it.
  EXPECT_TRUE(service().take_requests().size() == 1);  // only the slow one arrived
}

TEST(UpdateCheckUrl, EncodesTheRunningVersion) {
  EXPECT_EQ(encode_version("1.4.0+7"), "1.4.0%2B7");
  EXPECT_EQ(encode_version("1.4.0-rc.1+x.y"), "1.4.0-rc.1%2Bx.y");
  // Covers a delete, a control character and a two-byte UTF-8 letter; each byte is encoded
  // separately, so the letter becomes %C3%A9.
  EXPECT_EQ(encode_version(std::string("1\x7f\x01\xc3\xa9")), "1%7F%01%C3%A9");
}

}  // namespace
}  // namespace marrowlace::updater
