/*
 * Checks the service commands through the dispatcher: the shape of the request record, the form of
 * rejections, the token commands without a keyring, and the key table with the signature check.
 * `run` takes the environment from the test, so state set between two calls, such as the
 * endpoint's key table, is seen by the next call. Argument errors are compared as plain text and
 * service failures as records of kind and message.
 */
#include "core/service_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

Reply run(TestEnv& t, json payload, std::string command = "license_api_request") {
  CommandRequest request{std::move(command), std::move(payload), {}};
  Answer answer;
  EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
  t.tasks->run_all();
  EXPECT_EQ(answer.count, 1);
  return *answer.reply;
}

TEST(LicenseApiRequest, RefusesRecordsOfTheWrongShapeWithTheBridgeText) {
  TestEnv t;
  // The first payload has no record at all; the others lack a method, give a number as the path,
  // or give a number as the bearer. The record quoted in the text has its keys sorted, so bearer
  // comes first in the last case although it was written last.
  const std::vector<std::pair<json, std::string>> cases = {
      {json::object(), "command license_api_request missing required key request"},
      {{{"request", {{"path", "/api/v1/x"}}}},
       "invalid args `request` for command `license_api_request`: expected an ApiRequest record, found "
       "{\"path\":\"/api/v1/x\"}"},
      {{{"request", {{"method", "GET"}, {"path", 7}}}},
       "invalid args `request` for command `license_api_request`: expected an ApiRequest record, found "
       "{\"method\":\"GET\",\"path\":7}"},
      {{{"request", {{"method", "GET"}, {"path", "/api/v1/x"}, {"bearer", 1}}}},
       "invalid args `request` for command `license_api_request`: expected an ApiRequest record, found "
       "{\"bearer\":1,\"method\":\"GET\",\"path\":\"/api/v1/x\"}"},
  };
  for (const auto& [payload, text] : cases) {
    const auto reply = run(t, payload);
    EXPECT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_EQ(reply.value, text);
  }
}

TEST(LicenseApiRequest, RejectsWithCommandErrors) {
  TestEnv t;
  // The first path differs from /api/v1/ only in case and is forbidden; its null body and unknown
  // member raise no complaint. The second record is acceptable, null bearer included, and fails
  // only on reaching the server.
  const std::vector<std::pair<json, json>> cases = {
      {{{"method", "GET"}, {"path", "/API/V1/x"}, {"body", nullptr}, {"unknown", 1}},
       {{"kind", "forbidden"}, {"message", "raw path must be under /api/v1/"}}},
      {{{"method", "GET"}, {"path", "/api/v1/x"}, {"bearer", nullptr}, {"ifNoneMatch", "\"a\""}},
       {{"kind", "offline"}, {"message", "could not reach the server"}}},
  };
  for (const auto& [request, rejection] : cases) {
    const auto reply = run(t, {{"request", request}});
    EXPECT_EQ(reply.kind, Reply::Kind::rejection);
    // Comparing the dumped texts also fixes the order of the members, kind before message.
    EXPECT_EQ(reply.value.dump(), rejection.dump());
  }
}

// The keyring round trip is the service module's test; here the commands'
// arguments and the answer with no keyring at all.
TEST(AccountTokenCommands, TakeTheirArgumentsAndAnswerUnavailableWithoutAKeyring) {
  TestEnv t;
  // The missing token is refused before the keyring is touched, so this needs no bus address.
  EXPECT_EQ(run(t, json::object(), "account_token_set").value, "command account_token_set missing required key token");
  // The final 1 overwrites an address already set, so the commands look for a bus at a path that
  // does not exist and not on the desktop running the test.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/marrowlace-bus", 1);
  for (const auto& [command, payload] :
       std::vector<std::pair<std::string, json>>{{"account_token_get", json::object()},
                                                 {"account_token_set", {{"token", "secret-token"}}},
                                                 {"account_token_clear", json::object()}}) {
    const auto reply = run(t, payload, command);
    EXPECT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_EQ(reply.value["kind"], "unavailable") << command;
    // The token must not be repeated in a rejection, whichever command fails.
    EXPECT_EQ(reply.value.dump().find("secret-token"), std::string::npos);
  }
}

// RFC 8032 section 7.1, test 2, in base64url.
constexpr const char* kKey = "PUAXw-hDiVqStwqnTRt-vJyYLM8uxJaMwM1V8Sr0Zgw";
// The 64 bytes of a signature make 86 characters without padding, as the 32 bytes of the key above
// make 43.
constexpr const char* kSignature =
    "kqAJqfDUyrhyDoILX2QlQKKye1QWUD-Ps3YiI-vbadoIWsHkPhWZbkWPNhPQ8R2MOHsurrQwKu6wDSkWErsMAA";

TEST(ServiceSignatureCommands, AnswerTheKeyTableAndWhetherASignatureHolds) {
  TestEnv t;
  EXPECT_EQ(run(t, json::object(), "service_public_keys").value, json::object());
  // Written straight into the environment's state, from which the command parses the table anew at
  // each call.
  t.state<service::ServiceEndpoint>().public_keys = R"({"kid":"key"})";
  EXPECT_EQ(run(t, json::object(), "service_public_keys").value, (json{{"kid", "key"}}));
  t.state<service::ServiceEndpoint>().public_keys = "not json";
  EXPECT_EQ(run(t, json::object(), "service_public_keys").value, json::object());

  const auto verify = [&](const char* message, const char* signature) {
    return run(t, {{"publicKey", kKey}, {"message", message}, {"signature", signature}}, "service_signature_check");
  };
  // The signed message of this vector is the single byte 0x72, the letter r; s differs from it by
  // one bit, and the same signature no longer holds.
  EXPECT_EQ(verify("r", kSignature).value, true);
  EXPECT_EQ(verify("s", kSignature).value, false);
  // Text that is not base64url is answered with false, whereas a missing argument, below, is a
  // rejection.
  EXPECT_EQ(verify("r", "not base64url!").value, false);
  EXPECT_EQ(run(t, {{"publicKey", kKey}}, "service_signature_check").value,
            "command service_signature_check missing required key message");
}

}  // namespace
}  // namespace marrowlace::core
