/*
 * Turns a web view's visible part into a PNG of limited width. `snapshot_view` starts the
 * asynchronous request with a heap-allocated run, `snapshot_taken` finishes it and reports through
 * the run's callback, and `png_of_surface` does the scaling and encoding in between. The encoder
 * feeds `append_bytes` piece by piece, which is where the size limit is kept.
 */
#include "shell/snapshot.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marrowlace::shell {

namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<core::Bytes*>(closure);
  // Checked before the piece is added, so the output never passes the limit; the error status
  // makes cairo give up the whole PNG.
  if (out->size() + length > kSnapshotMaxBytes) return CAIRO_STATUS_WRITE_ERROR;
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct SnapshotRun {
  std::uint32_t max_width;
  SnapshotDone done;
};

void snapshot_taken(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes back the run released to the request, so it is freed on each return below.
  std::unique_ptr<SnapshotRun> run(static_cast<SnapshotRun*>(data));
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!surface) {
    std::string failure = error ? error->message : "the web view gave no picture";
    g_clear_error(&error);
    run->done(std::nullopt, failure);
    return;
  }
  auto png = png_of_surface(surface, run->max_width);
  cairo_surface_destroy(surface);
  if (!png) {
    run->done(std::nullopt, "the picture could not be written as PNG");
    return;
  }
  run->done(std::move(png), {});
}

}  // namespace

std::optional<core::Bytes> png_of_surface(cairo_surface_t* surface, std::uint32_t max_width) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || max_width == 0) return std::nullopt;
  // WebKit hands an image surface in device pixels; its device scale would
  // only shrink it again when painted.
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return std::nullopt;
  // The limit is applied before the cast, so a huge `max_width` cannot turn into a negative int.
  const int out_width = std::min<int>(width, static_cast<int>(std::min(max_width, kSnapshotMaxWidth)));
  // 2560x1440 at width 1600 gives 1440 * 1600 / 2560 = 900 rows. 1000x1 at width 10 rounds to 0,
  // which the lower bound lifts to 1.
  const int out_height = std::max(1, static_cast<int>(std::lround(double(height) * out_width / width)));

  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, out_width, out_height);
  cairo_t* cr = cairo_create(out);
  // The output has no alpha channel, so transparent parts of the page come out on white.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, double(out_width) / width, double(out_height) / height);
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(surface, &sx, &sy);
  cairo_surface_set_device_scale(surface, 1, 1);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  // The surface belongs to the caller, so its own scale is put back after painting.
  cairo_surface_set_device_scale(surface, sx, sy);
  cairo_destroy(cr);

  core::Bytes png;
  const cairo_status_t written = cairo_surface_write_to_png_stream(out, append_bytes, &png);
  cairo_surface_destroy(out);
  if (written != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return png;
}

void snapshot_view(WebKitWebView* view, std::uint32_t max_width, SnapshotDone done) {
  webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               snapshot_taken, new SnapshotRun{max_width, std::move(done)});
}

}  // namespace marrowlace::shell
