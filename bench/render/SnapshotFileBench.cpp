// Writing a scale-2 phone snapshot (750 x 1334 pixels) as a PNG file: cairo
// writing straight to the name (before), and the safe write (after: a new
// file beside the name, written in full, flushed to the disk, renamed).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/render/Snapshot.h"
#include "platform/ui/GraphicsContext.h"

namespace {

platform::ImageRef phoneSnapshot() {
  // Drawn in points at scale 2: the gradient runs from y 0 to 667 points, 1334 pixels.
  return platform::Snapshot::draw({375.0, 667.0}, 2.0, [](platform::GraphicsContext& context) {
    cairo_t* cr = context.cairo();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 667);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.27, 0.5, 0.78);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.3, 0.3, 0.28);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 30; ++i) {
      cairo_set_source_rgba(cr, 0.24, 0.36, 0.43, 0.9);
      cairo_rectangle(cr, 5.0 + (i % 2) * 185.0, 5.0 + (i / 2) * 44.0, 180, 40);
      cairo_fill(cr);
    }
  });
}

std::filesystem::path benchFile() {
  // The process id in the name keeps two runs at once from writing the same file; each iteration
  // overwrites it.
  return std::filesystem::temp_directory_path() / ("snapshot-bench-" + std::to_string(getpid()) + ".png");
}

void BM_SnapshotPng750x1334_before_direct(benchmark::State& state) {
  const auto image = phoneSnapshot();
  const auto path = benchFile();
  for (auto _ : state) {
    // The surface wraps the snapshot's pixels in place; writing a PNG only reads them, and the
    // const_cast is there because cairo takes a non-const pointer.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(image->data()), CAIRO_FORMAT_ARGB32,
                                            image->pixelWidth(), image->pixelHeight(), image->stride());
    // The write's status goes to DoNotOptimize only; a failed write is not reported.
    benchmark::DoNotOptimize(cairo_surface_write_to_png(surface, path.c_str()));
    cairo_surface_destroy(surface);
  }
  // The file is removed once the timing ends, so the temporary directory keeps no snapshot.
  std::filesystem::remove(path);
}
BENCHMARK(BM_SnapshotPng750x1334_before_direct)->Unit(benchmark::kMillisecond);

void BM_SnapshotPng750x1334_after_safe(benchmark::State& state) {
  const auto image = phoneSnapshot();
  const auto path = benchFile();
  // Each iteration makes a full safe write to the same path, so its time sits beside the direct
  // write above.
  for (auto _ : state) benchmark::DoNotOptimize(platform::Snapshot::writePng(*image, path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SnapshotPng750x1334_after_safe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
