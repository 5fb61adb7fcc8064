#include "speech/pulse_simple_api.h"

#include <gtest/gtest.h>

#include "base/testing/function_table.h"

namespace marrowlace::speech {
namespace {

// The functions are looked up by name when read-aloud first plays; a name
// the installed library lacks would otherwise show only on a user's
// machine, as read-aloud that never plays.
TEST(PulseSimpleApi, BindsEveryFunctionPlaybackCalls) {
  const auto& pulse = pulse_simple_api();
  ASSERT_TRUE(pulse.ok()) << pulse.error().message;
  EXPECT_EQ(null_slots(pulse.value()), 0);
}

}  // namespace
}  // namespace marrowlace::speech
