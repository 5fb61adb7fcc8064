/*
 * Checks that a list with only a missing path answers false, and that the same list with an
 * existing program added after it answers true.
 */
#include "listen/sound_settings.h"

#include <gtest/gtest.h>

namespace marrowlace::listen {
namespace {

TEST(SoundSettings, StartsTheFirstInstalledProgramOnly) {
  const std::vector<SettingsProgram> missing = {{"/nonexistent/settings", {"sound"}}};
  EXPECT_FALSE(open_sound_settings(missing));
  std::vector<SettingsProgram> programs = missing;
  programs.push_back({"/usr/bin/true", {"sound"}});
  EXPECT_TRUE(open_sound_settings(programs));
}

}  // namespace
}  // namespace marrowlace::listen
