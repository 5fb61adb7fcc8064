#include "core/service_commands.h"

#include <gtest/gtest.h>

#include "core/dispatcher.h"
#include "core/test_support.h"

namespace marrowlace::core {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::TestEnv;

Reply run(TestEnv& t, json payload) {
  CommandRequest request{"license_api_request", std::move(payload), {}};
  Answer answer;
  EXPECT_TRUE(invoke_handler(t.env, request, answer.sink()));
  t.tasks->run_all();
  EXPECT_EQ(answer.count, 1);
  return *answer.reply;
}

TEST(LicenseApiRequest, RefusesRecordsOfTheWrongShapeWithTheBridgeText) {
  TestEnv t;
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
  const std::vector<std::pair<json, json>> cases = {
      {{{"method", "GET"}, {"path", "/API/V1/x"}, {"body", nullptr}, {"unknown", 1}},
       {{"kind", "forbidden"}, {"message", "raw path must be under /api/v1/"}}},
      {{{"method", "GET"}, {"path", "/api/v1/x"}, {"bearer", nullptr}, {"ifNoneMatch", "\"a\""}},
       {{"kind", "offline"}, {"message", "could not reach the server"}}},
  };
  for (const auto& [request, rejection] : cases) {
    const auto reply = run(t, {{"request", request}});
    EXPECT_EQ(reply.kind, Reply::Kind::rejection);
    EXPECT_EQ(reply.value.dump(), rejection.dump());
  }
}

}  // namespace
}  // namespace marrowlace::core
