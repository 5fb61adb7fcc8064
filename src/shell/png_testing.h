#pragma once
// Reading a PNG answer back into a cairo surface, for the snapshot tests.

#include <cairo.h>

#include <cstring>

#include "core/command.h"

namespace marrowlace::shell::testing {

// The PNG's picture; the caller destroys it and checks its status.
inline cairo_surface_t* surface_of_png(const core::Bytes& png) {
  struct Reading {
    const core::Bytes* bytes;
    std::size_t at = 0;
  } reading{&png};
  return cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* from = static_cast<Reading*>(closure);
        if (from->at + length > from->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, from->bytes->data() + from->at, length);
        from->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reading);
}

}  // namespace marrowlace::shell::testing
