#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "platform/render/HeadlessHost.h"
#include "platform/render/Painter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Window.h"

namespace bench_frames {

// The benchmark's loop: per iteration one display frame of `host` and the
// whole 375 x 667 window drawn at scale 2 into one picture kept from frame to
// frame, as a window host does.
inline void drawFramesAtScaleTwo(benchmark::State& state, platform::HeadlessHost& host, platform::Window& window) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
  for (auto _ : state) {
    host.advance(1.0 / 60.0);
    window.layoutIfNeeded();
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2.0, 2.0);
    {
      platform::GraphicsContext context(cr);
      platform::Painter::paint(window, context, true);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  cairo_surface_destroy(surface);
}

}  // namespace bench_frames
