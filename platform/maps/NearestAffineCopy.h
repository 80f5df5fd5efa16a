#pragma once

#include <cairo.h>

#include <cstdint>

namespace platform {

// Pixels of 32 bits (cairo's ARGB32), rows `stride` pixels apart.
struct PixelRows {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Sets every pixel of `target` to the pixel of `source` under its centre,
// which `targetToSource` takes from target pixel coordinates to source pixel
// coordinates; where that falls outside `source`, the pixel is cleared. The
// nearest pixel, unfiltered and unblended: a turned picture in one pass over
// the target, a few instructions a pixel, where pixman's general path fetches
// and blends each one. Never reads outside `source`.
void copyNearestAffine(const PixelRows& source, const PixelRows& target, const cairo_matrix_t& targetToSource);

}  // namespace platform
