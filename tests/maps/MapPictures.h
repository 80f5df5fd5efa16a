#pragma once

#include <cairo.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/maps/TileSource.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"

namespace maps_test {

// A picture of `width` x `height` pixels drawn by `paint` on a clear ground.
inline platform::ImageRef picture(int width, int height, const std::function<void(cairo_t*)>& paint) {
  return platform::Snapshot::draw({static_cast<double>(width), static_cast<double>(height)}, 1.0,
                                  [&paint](platform::GraphicsContext& context) { paint(context.cairo()); });
}

// A 256-pixel tile that looks like a town: blocks, streets, a park and,
// on some tiles, water; which of them depends on the tile's key.
inline platform::ImageRef townTile(const platform::TileKey& key) {
  return picture(256, 256, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.95, 0.94, 0.91);
    cairo_paint(cr);
    const unsigned seed = static_cast<unsigned>(key.x * 7919 + key.y * 104729 + key.z);
    cairo_set_source_rgb(cr, 0.87, 0.85, 0.82);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) cairo_rectangle(cr, 8 + i * 64, 8 + j * 64, 48, 48);
    }
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.73, 0.87, 0.66);
    cairo_rectangle(cr, 8 + (seed % 4) * 64, 8 + ((seed / 4) % 4) * 64, 112, 48);
    cairo_fill(cr);
    if (seed % 3 == 0) {
      cairo_set_source_rgb(cr, 0.66, 0.80, 0.93);
      cairo_move_to(cr, 0, 200);
      cairo_curve_to(cr, 80, 160, 170, 250, 256, 190);
      cairo_line_to(cr, 256, 256);
      cairo_line_to(cr, 0, 256);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_set_line_width(cr, 6.0);
    for (int i = 0; i <= 4; ++i) {
      cairo_move_to(cr, i * 64 + 4, 0);
      cairo_line_to(cr, i * 64 + 4, 256);
      cairo_move_to(cr, 0, i * 64 + 4);
      cairo_line_to(cr, 256, i * 64 + 4);
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.99, 0.84, 0.45);
    cairo_set_line_width(cr, 9.0);
    cairo_move_to(cr, 0, 132);
    cairo_line_to(cr, 256, 132);
    cairo_stroke(cr);
  });
}

// A round 24-pixel marker icon in `hue` with a white ring, bottom-pointed.
inline platform::ImageRef markerIcon(double red, double green, double blue) {
  return picture(24, 30, [&](cairo_t* cr) {
    cairo_move_to(cr, 12, 30);
    cairo_line_to(cr, 5, 18);
    cairo_line_to(cr, 19, 18);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, red * 0.7, green * 0.7, blue * 0.7);
    cairo_fill(cr);
    cairo_arc(cr, 12, 12, 11, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 12, 12, 8.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_fill(cr);
  });
}

}  // namespace maps_test
