/*
 * Checks `png_of_surface` on its own, without a web view or display. Two-coloured surfaces are
 * encoded, decoded again and compared by size and edge colour, so both the scaling and the
 * picture's orientation are covered. Inputs that hold no picture must give no PNG.
 */
#include "shell/snapshot.h"

#include <gtest/gtest.h>

#include "shell/png_testing.h"

namespace marrowlace::shell {
namespace {

// A surface of the given size: red on the left half, blue on the right.
cairo_surface_t* halves(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, width / 2.0, height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
  cairo_fill(cr);
  cairo_destroy(cr);
  return surface;
}

TEST(SnapshotPng, ScalesDownToTheWidthKeepingProportionsAndNeverUp) {
  struct Case {
    int width, height;
    std::uint32_t max_width;
    int out_width, out_height;
  };
  // 1280x800 stays as it is at a limit of 1600 and halves to 640x400 at 640. 3x1000 at width 1
  // gives 333 rows, from 333.3 rounded.
  const Case cases[] = {
      {2560, 1440, 1600, 1600, 900}, {1280, 800, 1600, 1280, 800}, {1280, 800, 640, 640, 400},
      {3, 1000, 1, 1, 333},          {1000, 1, 10, 10, 1},  // at least one row
  };
  for (const Case& c : cases) {
    cairo_surface_t* surface = halves(c.width, c.height);
    const auto png = png_of_surface(surface, c.max_width);
    cairo_surface_destroy(surface);
    ASSERT_TRUE(png) << c.width << "x" << c.height;
    cairo_surface_t* back = testing::surface_of_png(*png);
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), c.out_width) << c.width << " to " << c.max_width;
    EXPECT_EQ(cairo_image_surface_get_height(back), c.out_height) << c.width << " to " << c.max_width;
    // A very narrow result blends the two halves into the same pixels, so its edges have no pure
    // colour to compare; this leaves out the case one pixel wide.
    if (c.out_width >= 4) {
      // The picture itself came along: red at the left edge, blue at the right (BGRA in memory).
      const unsigned char* row = cairo_image_surface_get_data(back);
      // Byte 2 of a pixel is red and byte 0 is blue, so the last pixel of the row is read at its
      // first byte.
      EXPECT_EQ(row[2], 255);
      EXPECT_EQ(row[static_cast<std::ptrdiff_t>(c.out_width - 1) * 4], 255);
    }
    cairo_surface_destroy(back);
  }
}

TEST(SnapshotPng, NoPictureFromNothing) {
  EXPECT_FALSE(png_of_surface(nullptr, 1600));
  cairo_surface_t* surface = halves(10, 10);
  EXPECT_FALSE(png_of_surface(surface, 0));
  cairo_surface_destroy(surface);
  // A surface of no size is valid to cairo, so this reaches the width and height check, not the
  // status check.
  cairo_surface_t* empty = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
  EXPECT_FALSE(png_of_surface(empty, 1600));
  cairo_surface_destroy(empty);
}

}  // namespace
}  // namespace marrowlace::shell
