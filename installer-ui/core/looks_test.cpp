/*
 * Checks the colours chosen for buttons, checkboxes and links against a synthetic palette. Since
 * its colours are opaque and differ from key to key, an expected value can be compared directly
 * with a palette entry, and a lookup of the wrong key shows up as a mismatch. Faded colours are
 * recomputed with with_alpha and blend_over, so these tests cover the choice of colour and leave
 * the arithmetic to the palette's own tests.
 */
#include "looks.h"

#include <gtest/gtest.h>

namespace vqui {
namespace {

Palette test_palette() {
  Palette p;
  // Entry i is an opaque grey of level 16 * (i + 1): `primary`, at index 7, becomes 0xFF808080.
  // The last of the 15 is 0xFFF0F0F0, so no grey collides with the white background set below.
  for (std::size_t i = 0; i < kKeyCount; ++i) p.colours[i] = 0xFF000000u | static_cast<Argb>(0x101010 * (i + 1));
  p.colours[static_cast<std::size_t>(Key::bg)] = 0xFFFFFFFFu;
  return p;
}

const Palette kPalette = test_palette();

TEST(PrimaryButton, FillFollowsPushThenHover) {
  EXPECT_EQ(primary_look(kPalette, {}, true).fill, kPalette[Key::primary]);
  EXPECT_EQ(primary_look(kPalette, {.hovered = true}, true).fill, kPalette[Key::primaryHover]);
  // Both flags are set because the order of the tests in the code matters only then.
  EXPECT_EQ(primary_look(kPalette, {.hovered = true, .pushed = true}, true).fill, kPalette[Key::primaryPressed]);
  EXPECT_EQ(primary_look(kPalette, {}, true).border, std::nullopt);
}

TEST(PrimaryButton, DisabledIgnoresPointerAndPush) {
  const Argb faded = with_alpha(kPalette[Key::primary], 0.4f);
  for (const ControlState state : {ControlState{.enabled = false}, ControlState{.enabled = false, .hovered = true},
                                   ControlState{.enabled = false, .pushed = true}}) {
    const ButtonLook look = primary_look(kPalette, state, true);
    EXPECT_EQ(look.fill, faded);
    // With this palette the faded fill flattens to level 204 over white, and the text, level 176
    // at alpha 204, ends at (204*176 + 51*204 + 127) / 255 = 182.
    EXPECT_EQ(look.text, blend_over(with_alpha(kPalette[Key::onPrimary], 0.8f), blend_over(faded, kPalette[Key::bg])));
  }
}

TEST(SecondaryButton, FillsOnlyWhenPushedOrHoveredAndFadesWhenDisabled) {
  EXPECT_EQ(secondary_look(kPalette, {}, true).fill, std::nullopt);
  EXPECT_EQ(secondary_look(kPalette, {.hovered = true}, true).fill, kPalette[Key::hover]);
  EXPECT_EQ(secondary_look(kPalette, {.enabled = false, .hovered = true}, true).fill, std::nullopt);
  // Unlike hover, a push still fills a disabled secondary button.
  EXPECT_EQ(secondary_look(kPalette, {.enabled = false, .pushed = true}, true).fill, kPalette[Key::pressed]);
  const ButtonLook off = secondary_look(kPalette, {.enabled = false}, true);
  EXPECT_EQ(off.border, with_alpha(kPalette[Key::strong], 0.4f));
  EXPECT_EQ(off.text, kPalette[Key::muted]);
}

// Both buttons are disabled here, yet the text keeps its full enabled colour: without shapes the
// disabled state does not fade it.
TEST(Buttons, WithoutShapesOnlyTheTextColourRemains) {
  const ButtonLook primary = primary_look(kPalette, {.enabled = false}, false);
  EXPECT_EQ(primary.fill, std::nullopt);
  EXPECT_EQ(primary.text, kPalette[Key::onPrimary]);
  EXPECT_EQ(secondary_look(kPalette, {.enabled = false}, false).text, kPalette[Key::ink]);
}

TEST(Checkbox, CheckedUsesThePrimaryFillsAndUncheckedABorder) {
  const ButtonLook checked = checkbox_look(kPalette, {.hovered = true, .checked = true});
  EXPECT_EQ(checked.fill, kPalette[Key::primaryHover]);
  EXPECT_EQ(checked.border, std::nullopt);
  const ButtonLook unchecked = checkbox_look(kPalette, {.enabled = false});
  EXPECT_EQ(unchecked.fill, std::nullopt);
  EXPECT_EQ(unchecked.border, with_alpha(kPalette[Key::strong], 0.4f));
  EXPECT_EQ(unchecked.text, kPalette[Key::muted]);
}

TEST(Links, ColourAndUnderline) {
  EXPECT_EQ(link_colour(kPalette, {}), kPalette[Key::muted]);
  EXPECT_EQ(link_colour(kPalette, {.hovered = true}), kPalette[Key::ink]);
  // Disabled wins over hover: level 96 at alpha 128 over white gives (128*96 + 127*255 + 127) /
  // 255 = 175.
  EXPECT_EQ(link_colour(kPalette, {.enabled = false, .hovered = true}),
            blend_over(with_alpha(kPalette[Key::muted], 0.5f), kPalette[Key::bg]));
  EXPECT_TRUE(link_underlined({}, true));
  EXPECT_FALSE(link_underlined({}, false));  // without a font there is nothing to underline
  EXPECT_FALSE(link_underlined({.enabled = false}, true));
  // Focus alone brings the underline back on a disabled link.
  EXPECT_TRUE(link_underlined({.enabled = false, .focus = true}, true));
}

}  // namespace
}  // namespace vqui
