/*
 * Checks the layout functions against numbers worked out by hand, mostly at scales 1 and 1.5.
 * These scales and most of the measures are exact in single precision, so results are compared for
 * equality, and a tolerant comparison is used only for some tick points. Button and progress fill
 * cases run from parameter tables; the other tests spell out one layout each. No window or painter
 * is needed.
 */
#include "geometry.h"

#include <gtest/gtest.h>

namespace vqui {
namespace {

// One scale with the values expected at it. The ring test relies on inset = gap + ring_pen, which
// holds in both rows: 4 = 2 + 2 and 6 = 3 + 3.
struct ScaleCase {
  float s;
  float inset, radius, ring_pen, gap;
};

class ButtonGeometry : public testing::TestWithParam<ScaleCase> {};

TEST_P(ButtonGeometry, InsetRadiusAndFocusRingOnTheClientEdge) {
  const auto& c = GetParam();
  const float w = 120;
  const float h = 40;
  const ButtonLayout button = button_layout(w, h, c.s);
  EXPECT_EQ(button.shape, (RoundedRect{c.inset, c.inset, w - 2 * c.inset, h - 2 * c.inset, c.radius}));
  const Stroke ring = focus_ring(button.shape, c.s);
  EXPECT_EQ(ring.pen, c.ring_pen);
  // The ring grows from the button's shape, so its radius is the shape's plus gap and pen: 8 + 2 +
  // 2 = 12 at scale 1.
  EXPECT_EQ(ring.outer, (RoundedRect{0, 0, w, h, c.radius + c.gap + c.ring_pen}));
  // The ring's inner edge leaves `gap` pixels to the shape.
  EXPECT_EQ(ring.outer.x + ring.pen + c.gap, button.shape.x);
  EXPECT_EQ(ring.path.x, ring.pen / 2);
  EXPECT_EQ(button.text, (PixelRect{int(c.inset), int(c.inset), int(w - c.inset), int(h - c.inset)}));
}

INSTANTIATE_TEST_SUITE_P(Scales, ButtonGeometry,
                         testing::Values(ScaleCase{1, 4, 8, 2, 2}, ScaleCase{1.5f, 6, 12, 3, 3}));

TEST(Scale, MissingDpiIsOne) {
  EXPECT_EQ(scale_for_dpi(0), 1.0f);
  EXPECT_EQ(scale_for_dpi(96), 1.0f);
  EXPECT_EQ(scale_for_dpi(144), 1.5f);
}

TEST(Scale, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(rnd(2.5f), 3.0f);
  EXPECT_EQ(rnd(-2.5f), -3.0f);
  EXPECT_EQ(rnd(2.49f), 2.0f);
}

TEST(Roles, OnlyTheStyleNamesMatchExactly) {
  EXPECT_EQ(role_from_name("link-down"), ControlRole::link_down);
  EXPECT_EQ(role_from_name("field"), ControlRole::field);
  // Wrong case, an unknown name, a role that cannot be named, an empty name and a trailing space.
  for (const char* name : {"Link", "button", "progress", "", "link "})
    EXPECT_EQ(role_from_name(name), std::nullopt) << name;
  EXPECT_TRUE(is_button_like(ControlRole::checkbox));
  EXPECT_FALSE(is_button_like(ControlRole::field));
  EXPECT_FALSE(is_button_like(ControlRole::progress));
}

TEST(Links, TextGapAndChevronAreCentredTogether) {
  // w 200, text 60, c 10, q 6: x = rnd((200 - 76) / 2) = 62.
  const LinkLayout down = link_layout(ControlRole::link_down, 200, 20, 60, 1);
  EXPECT_EQ(down.x, 62);
  // The right edge is trunc(62 + 60 + 1) + 1 = 124, which leaves the text two spare pixels.
  EXPECT_EQ(down.text, (PixelRect{62, 0, 124, 20}));
  // cy = rnd((20 - 10) / 2) = 5; the chevron starts q after the text.
  EXPECT_EQ((*down.chevron)[0], (PointF{62 + 60 + 6 + 2, 5 + 3.5f}));
  EXPECT_EQ((*down.chevron)[1], (PointF{62 + 60 + 6 + 5, 5 + 6.5f}));
  EXPECT_EQ(link_layout(ControlRole::link, 200, 20, 60, 1).chevron, std::nullopt);
}

TEST(Links, BackLinkStartsAtThePadWithItsChevronFirst) {
  const LinkLayout back = link_layout(ControlRole::link_back, 200, 20, 60, 1);
  EXPECT_EQ(back.x, 4);
  EXPECT_EQ(back.text.left, 4 + 10 + 6);
  EXPECT_EQ((*back.chevron)[1], (PointF{4 + 3.5f, 5 + 5}));
}

TEST(Links, TextWiderThanTheControlStartsAtThePad) {
  const LinkLayout wide = link_layout(ControlRole::link, 50, 20, 300, 1);
  // Centring would start at (50 - 300) / 2 = -125, so the pad of 4 takes over. The right edge is
  // not cut to the control's width.
  EXPECT_EQ(wide.text.left, 4);
  EXPECT_EQ(wide.text.right, 4 + 301 + 1);
}

TEST(Links, EmptyTextPutsTheChevronAtTheGap) {
  const LinkLayout down = link_layout(ControlRole::link_down, 100, 20, 0, 1);
  // x = rnd((100 - 16) / 2) = 42; the chevron box begins at x + q.
  EXPECT_EQ((*down.chevron)[0].x, 42 + 6 + 2);
}

TEST(Checkbox, BoxTickAndTextAtScaleOneAndAHalf) {
  const CheckboxLayout box = checkbox_layout(200, 40, 1.5f);
  EXPECT_EQ(box.box, (RoundedRect{6, 7, 27, 27, 6}));  // b = 27, y = rnd(6.5) = 7
  EXPECT_EQ(box.border_pen, 2.25f);
  EXPECT_EQ(box.tick_pen, 3);
  // o = (27 - 18) / 2 = 4.5
  EXPECT_FLOAT_EQ(box.tick[0].x, 6 + 4.5f + 3.75f);
  // 3.6 * 1.5 has no exact float value, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(box.tick[2].y, 7 + 4.5f + 5.4f);
  EXPECT_EQ(box.text, (PixelRect{48, 0, 194, 40}));  // rnd(6 + 27 + 15)
}

TEST(Field, FillsTheClientAreaAndInsetsItsText) {
  const FieldLayout field = field_layout(300, 30, 1);
  EXPECT_EQ(field.shape, (RoundedRect{0, 0, 300, 30, 8}));
  EXPECT_EQ(field.text, (PixelRect{12, 0, 288, 30}));
}

TEST(Strokes, AThinShapeKeepsANonNegativeRadius) {
  // Half the pen is 1, more than the radius of 0.5, so the path's radius stops at 0 instead of
  // -0.5.
  const Stroke stroke = stroke_inside({0, 0, 10, 10, 0.5f}, 2);
  EXPECT_EQ(stroke.path, (RoundedRect{1, 1, 8, 8, 0}));
  EXPECT_EQ(clamp_radius(10, 4, 8), 2);
  EXPECT_EQ(clamp_radius(10, 4, -1), 0);
}

TEST(Pixels, TruncateAndClampToThirtyTwoBits) {
  // The upper limit is 2147483520 because 2^31 - 1 has no exact float; the lower limit, -2^31,
  // does.
  EXPECT_EQ(to_pixels(1.9f, -1.9f, 3e10f, -3e10f), (PixelRect{1, -1, 2147483520, INT32_MIN}));
}

TEST(Progress, DashesRunToTheRightEdgeAndTheLastIsCut) {
  // t 2, ty 9, dash 8, gap 5: dashes at 0, 13, 26; the third is cut to 4.
  const ProgressLayout bar = progress_layout(30, 20, 1, 0);
  ASSERT_EQ(bar.track.size(), 3u);
  EXPECT_EQ(bar.track[0], (Dash{0, 9, 8, 2}));
  EXPECT_EQ(bar.track[2], (Dash{26, 9, 4, 2}));
  EXPECT_EQ(bar.fill, std::nullopt);
}

TEST(Progress, FirstDashIsDrawnEvenOnATinyBar) {
  // The dash of 8 is cut to the bar's single pixel.
  const ProgressLayout bar = progress_layout(1, 4, 1, 0);
  ASSERT_EQ(bar.track.size(), 1u);
  EXPECT_EQ(bar.track[0].w, 1);
}

// An expected fill of nullopt means that no bar is drawn, which differs from a bar of zero width.
struct FillCase {
  float fraction;
  std::optional<RoundedRect> fill;
};

class ProgressFill : public testing::TestWithParam<FillCase> {};

TEST_P(ProgressFill, FollowsTheFractionWithADotAtLeast) {
  EXPECT_EQ(progress_layout(200, 20, 1, GetParam().fraction).fill, GetParam().fill);
}

// At 0.001 the width would be 0.2, so it is raised to the bar's height of 4. The fractions -1 and
// 7 are limited to 0 and 1.
INSTANTIATE_TEST_SUITE_P(Fractions, ProgressFill,
                         testing::Values(FillCase{0, std::nullopt}, FillCase{-1, std::nullopt},
                                         FillCase{0.001f, RoundedRect{0, 8, 4, 4, 2}},
                                         FillCase{0.5f, RoundedRect{0, 8, 100, 4, 2}},
                                         FillCase{1, RoundedRect{0, 8, 200, 4, 2}},
                                         FillCase{7, RoundedRect{0, 8, 200, 4, 2}}));

}  // namespace
}  // namespace vqui
