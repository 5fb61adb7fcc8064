/*
 * Checks the style parser and the two colour functions. full_style supplies a valid string that
 * the parser tests extend or shorten, so a case can differ from a good style in one respect. The
 * refusals run as a table, each pairing an input with the exact message expected, and the colour
 * tests use literal words worked out by hand.
 */
#include "palette.h"

#include <gtest/gtest.h>

#include <string>

namespace vqui {
namespace {

// All 15 keys in table order, each a distinct opaque colour 0x..0000NN.
std::string full_style(std::string_view extra = {}) {
  std::string text;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    // Six hexadecimal digits and the terminating zero.
    char value[7];
    std::snprintf(value, sizeof value, "0000%02zX", i + 1);
    text += std::string(kKeyNames[i]) + "=" + value + ";";
  }
  return text + std::string(extra);
}

TEST(ParseStyle, ReadsAllKeysWithSpacesHashesAndTrailingSeparator) {
  // The string mixes zero, one and two hashes with ASCII spaces, a no-break space before `focus`
  // and an ideographic space after its value. The final semicolon leaves an empty item, which is
  // skipped.
  const auto result = parse_style(
      "  bg = #FAF7F2 ;raised=ffffff;line=##E0D8CC; strong=8A8072;ink=2B2620;muted=6F665B;accent=C4572F;"
      "primary=C4572F;primaryHover=B04B27;primaryPressed=97401F;onPrimary=FFFFFF;hover=F0EBE3;"
      "pressed=E6DED2;track=D9D0C3;\u00A0focus=C4572F80\u3000;");
  ASSERT_TRUE(result.palette) << result.error;
  EXPECT_EQ((*result.palette)[Key::bg], 0xFFFAF7F2u);
  EXPECT_EQ((*result.palette)[Key::raised], 0xFFFFFFFFu);
  EXPECT_EQ((*result.palette)[Key::line], 0xFFE0D8CCu);
  // RRGGBBAA: the last two digits are the alpha.
  EXPECT_EQ((*result.palette)[Key::focus], 0x80C4572Fu);
}

TEST(ParseStyle, KeepsEachKeyInItsSlotAndTheLastValueOfARepeatedKey) {
  // The extra item comes after a complete set, so `bg` is given twice and 123456 must replace
  // 000001.
  const auto result = parse_style(full_style("bg=123456"));
  ASSERT_TRUE(result.palette) << result.error;
  EXPECT_EQ((*result.palette)[Key::bg], 0xFF123456u);
  EXPECT_EQ((*result.palette)[Key::raised], 0xFF000002u);
  // `focus` is the 15th key, hence 0x0F; a shift in the key order would show here.
  EXPECT_EQ((*result.palette)[Key::focus], 0xFF00000Fu);
}

struct Refusal {
  std::string text;
  std::string error;
};

class ParseStyleRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ParseStyleRefuses, WithItsReason) {
  const auto result = parse_style(GetParam().text);
  // A refused string must yield no palette, even when some of its items were good.
  EXPECT_FALSE(result.palette);
  EXPECT_EQ(result.error, GetParam().error);
}

// Each item of full_style with a two-letter key is 10 characters long, so substr(10) removes
// exactly "bg=000001;". When several keys are missing, the first in key order is named. Keys and
// whole items are quoted trimmed, but a value keeps its leading space, as in ' FFFFFFF'. The last
// case shows that a bad repeat is refused although the same key already had a good value.
INSTANTIATE_TEST_SUITE_P(Cases, ParseStyleRefuses,
                         testing::Values(Refusal{"", "missing colour 'bg'"}, Refusal{";;  ;", "missing colour 'bg'"},
                                         Refusal{full_style().substr(10), "missing colour 'bg'"},
                                         Refusal{"bg=FFFFFF; raised ", "'raised' is not key=value"},
                                         Refusal{"BG=FFFFFF", "unknown colour 'BG'"},
                                         Refusal{" nope =FFFFFF", "unknown colour 'nope'"},
                                         Refusal{"bg=FFF", "'FFF' is not a colour"},
                                         Refusal{"bg= FFFFFFF ", "' FFFFFFF' is not a colour"},
                                         Refusal{"bg=FFFFFG", "'FFFFFG' is not a colour"},
                                         Refusal{"bg=+FFFFFF", "'+FFFFFF' is not a colour"},
                                         Refusal{"bg=#FF FFFF", "'#FF FFFF' is not a colour"},
                                         Refusal{full_style("line=FFFFFFFFF"), "'FFFFFFFFF' is not a colour"}));

TEST(Colours, WithAlphaRoundsTheScaledAlpha) {
  // 255 * 0.4 = 102, which is 0x66; the colour bytes pass through untouched.
  EXPECT_EQ(with_alpha(0xFF102030u, 0.4f), 0x66102030u);  // 102
  EXPECT_EQ(with_alpha(0x80102030u, 0.5f), 0x40102030u);
  EXPECT_EQ(with_alpha(0x05102030u, 0.5f), 0x03102030u);  // 2.5 rounds away from zero
}

TEST(Colours, BlendOverMixesEachChannelAndIsOpaque) {
  EXPECT_EQ(blend_over(0xFFC4572Fu, 0xFFFAF7F2u), 0xFFC4572Fu);
  // A fully transparent foreground leaves the background's colour, and the result is opaque even
  // though both inputs have alpha 0.
  EXPECT_EQ(blend_over(0x00C4572Fu, 0x00FAF7F2u), 0xFFFAF7F2u);
  // (128*255 + 127*0 + 127) / 255 = 128
  EXPECT_EQ(blend_over(0x80FFFFFFu, 0xFF000000u), 0xFF808080u);
  // (102*196 + 153*250 + 127) / 255 = 228
  EXPECT_EQ(blend_over(0x66C40000u, 0xFFFA0000u), 0xFFE40000u);
}

}  // namespace
}  // namespace vqui
