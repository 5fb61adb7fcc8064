#include <gtest/gtest.h>

#include "base/testing/function_table.h"
#include "listen/pulse_api.h"
#include "listen/sphinx_api.h"

namespace marrowlace::listen {
namespace {

// The functions are looked up by name when voice commands first start; a
// name the installed library lacks would otherwise show only on a user's
// machine, as voice commands that never start.
TEST(ListenLibraries, BindEveryFunctionTheRecogniserAndTheCaptureCall) {
  const auto& sphinx = sphinx_api();
  ASSERT_TRUE(sphinx.ok()) << sphinx.error().message;
  EXPECT_EQ(null_slots(sphinx.value()), 0);
  const auto& pulse = pulse_api();
  ASSERT_TRUE(pulse.ok()) << pulse.error().message;
  EXPECT_EQ(null_slots(pulse.value()), 0);
}

}  // namespace
}  // namespace marrowlace::listen
