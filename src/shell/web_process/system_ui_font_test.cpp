/*
 * Checks the "system-ui" verdict against small fontconfig configurations made in memory, so that
 * the desktop's own rules and fonts have no say. Each case turns its alias rules into an XML
 * document, loads it beside a single font file and compares the answer with the expected one.
 */
#include "shell/web_process/system_ui_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace marrowlace::shell {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct ConfigFree {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// A configuration of one font, DejaVu Sans, and the given rules.
std::unique_ptr<FcConfig, ConfigFree> config_with(const std::string& rules) {
  std::unique_ptr<FcConfig, ConfigFree> config(FcConfigCreate());
  const std::string xml = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
  // Empty rules still make a well-formed document. A failed expectation here or below is recorded
  // and the case goes on, so look at the first failure reported.
  EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue));
  EXPECT_TRUE(FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(kFont)));
  return config;
}

// "prefer" puts the families ahead of "system-ui" in the order given, whereas "default" puts them
// behind it; the last case depends on that difference.
std::string system_ui_prefers(const std::string& families) {
  return "<alias><family>system-ui</family><prefer>" + families + "</prefer></alias>";
}

struct Case {
  const char* what;
  std::string rules;
  bool installed;
};

TEST(SystemUiFont, HasAFontOnlyWhereTheBestMatchIsOneOfTheFamiliesSystemUiStandsFor) {
  const Case cases[] = {
      {"its preferred family is installed", system_ui_prefers("<family>DejaVu Sans</family>"), true},
      {"a later preferred family is installed",
       system_ui_prefers("<family>Cantarell</family><family>dejavu sans</family>"), true},
      {"none of its preferred families is installed", system_ui_prefers("<family>Cantarell</family>"), false},
      // The one font is still the best match, but only as a default.
      {"no rule names it", "", false},
      {"the installed family is only a weak default after it",
       system_ui_prefers("<family>Cantarell</family>") +
           "<alias><family>system-ui</family><default><family>DejaVu Sans</family></default></alias>",
       false},
  };
  for (const auto& c : cases) {
    auto config = config_with(c.rules);
    EXPECT_EQ(system_ui_font_installed(config.get()), c.installed) << c.what;
  }
}

}  // namespace
}  // namespace marrowlace::shell
