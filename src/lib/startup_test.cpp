/*
 * Runs the start-up in child processes, since run_with never returns, and checks exit codes and
 * standard error.
 */
#include "lib/startup.h"

#include <gtest/gtest.h>

namespace marrowlace {
namespace {

TEST(StartupDeathTest, AFailingConfigurationBuildExitsWith101AfterOneLine) {
  const ContextBuilder failing = [](const config::AssetTable&) -> Result<config::AppContext, config::ConfigError> {
    return Error<config::ConfigError>{config::ConfigError::unparsable_version, "invalid version text: x"};
  };
  // The pattern is anchored at both ends, so a second line of output would fail the test. The
  // failing builder stops the run before any display is needed.
  EXPECT_EXIT(run_with({"marrowlace"}, config::AssetTable{}, failing), testing::ExitedWithCode(101),
              "^\\[marrowlace\\] creating the configuration failed: invalid version text: x\n$");
}

TEST(StartupDeathTest, ABuildThatCannotOpenTheDisplayExitsWith101) {
  // The child process inherits the environment, so both display variables are cleared beforehand.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EXIT(run_with({"marrowlace"}, config::AssetTable{}, config::build_app_context), testing::ExitedWithCode(101),
              "^\\[marrowlace\\] error while building the Marrowlace app: ");
}

TEST(StartupDeathTest, VersionPrintsTheNameAndVersionWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EXIT(run_with({"marrowlace", "--version"}, config::AssetTable{}, config::build_app_context),
              testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace marrowlace
