#pragma once
// The web view's own picture of what it shows, for the window picture of a
// support report: WebKit draws the visible part of the page, which is
// scaled down to at most a given width and written as PNG. Never a capture
// of the screen: only the view's own pixels.

#include <cairo.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/command.h"

namespace marrowlace::shell {

// The widest picture asked for, and the most bytes a PNG answer may take.
inline constexpr std::uint32_t kSnapshotMaxWidth = 4096;
inline constexpr std::size_t kSnapshotMaxBytes = std::size_t{16} * 1024 * 1024;

// The surface scaled down (never up) to at most `max_width` pixels wide,
// keeping its proportions, as PNG; nullopt for an empty or broken surface or
// a PNG above kSnapshotMaxBytes.
std::optional<core::Bytes> png_of_surface(cairo_surface_t* surface, std::uint32_t max_width);

// Asks the view for the picture of its visible part; `done` runs once, on
// the main thread, with the PNG or the failure's text.
using SnapshotDone = std::function<void(std::optional<core::Bytes> png, std::string failure)>;
void snapshot_view(WebKitWebView* view, std::uint32_t max_width, SnapshotDone done);

}  // namespace marrowlace::shell
