/*
 * Checks os/info by calling it through the operation table and comparing its answer with what
 * uname tells the test itself, so no machine's values are written down here.
 */
#include "shell/plugins/basic.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "shell/plugins/plugin_test_support.h"

namespace marrowlace::shell {
namespace {

using OsOperations = testing::PluginFixture;

TEST_F(OsOperations, InfoAnswersTheKernelsReleaseAndArchitecture) {
  operations.add("os", "info", {core::Runs::main, OsPlugin::info});
  struct utsname names {};
  ASSERT_EQ(uname(&names), 0);
  const core::Reply reply = call("os/info", nlohmann::json::object());
  ASSERT_EQ(reply.kind, core::Reply::Kind::json) << reply.value.dump();
  EXPECT_EQ(reply.value,
            nlohmann::ordered_json({{"version", names.release}, {"arch", names.machine}, {"host", names.nodename}}));
  // Equality alone would also hold for two empty releases, so the text is checked too.
  EXPECT_FALSE(reply.value["version"].get<std::string>().empty());
}

}  // namespace
}  // namespace marrowlace::shell
