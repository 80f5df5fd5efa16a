/*
 * Renders a view into an in-memory ARGB32 image and writes images out as PNG. render first runs
 * the view's pending layout. draw then sizes a zeroed pixel buffer from points times scale, wraps
 * it in a cairo surface and lets a callback paint through a GraphicsContext. writePng streams
 * cairo's PNG encoding into a SafeFileWrite and commits it only when every piece was written and
 * the encoding succeeded.
 */
#include "platform/render/Snapshot.h"

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/SafeFileWrite.h"
#include "platform/render/Painter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

namespace platform {

ImageRef Snapshot::render(View& view, double scale) {
  view.layoutIfNeeded();
  return draw(view.bounds().size, scale, [&view](GraphicsContext& context) { Painter::paint(view, context, true); });
}

ImageRef Snapshot::draw(Size size, double scale, const std::function<void(GraphicsContext&)>& paint) {
  // Sizes round up and never go below one pixel: 375 by 667 points at scale 2 give 750 by 1334
  // pixels, and an empty view still gives a 1 by 1 picture.
  int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
  int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  // All-zero ARGB32 pixels are transparent black, which is the clear ground.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height, 0);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  {
    // The context lives in its own scope, so it is gone before cr is destroyed.
    GraphicsContext context(cr);
    paint(context);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  // The surface only borrowed the buffer, so it is destroyed before the pixels are moved into the
  // image.
  return Image::fromPixels(width, height, stride, std::move(pixels));
}

std::optional<Error> Snapshot::writePng(const Image& image, const std::filesystem::path& path) {
  const auto failure = [&path](const std::string& phrase) {
    Error error{"Snapshot", 1, {}};
    error.userInfo[Error::kDescriptionKey] = "the snapshot " + path.string() + " " + phrase;
    return error;
  };
  auto file = SafeFileWrite::begin(path);
  if (!file) return failure(file.error().description());
  // The encoder hands over the picture a piece at a time; the first piece
  // that cannot be written stops it.
  struct Sink {
    SafeFileWrite& file;
    std::optional<Error> failed;
  } sink{file.value(), std::nullopt};
  // A lambda without captures converts to the plain function pointer cairo takes; the state
  // travels through the closure pointer instead.
  const cairo_write_func_t write = [](void* closure, const unsigned char* data, unsigned int length) {
    auto& to = *static_cast<Sink*>(closure);
    to.failed = to.file.append({reinterpret_cast<const char*>(data), length});
    return to.failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(const_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32,
                                          image.pixelWidth(), image.pixelHeight(), image.stride());
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write, &sink);
  cairo_surface_destroy(surface);
  // A write failure is reported ahead of the encoder's status, since that status then only
  // reflects the write error the sink returned.
  if (sink.failed) return failure(sink.failed->description());
  if (status != CAIRO_STATUS_SUCCESS) return failure(std::string("cannot be made: ") + cairo_status_to_string(status));
  // The file is committed only after a complete encoding; every earlier return leaves it
  // uncommitted.
  if (auto failed = file.value().commit()) return failure(failed->description());
  return std::nullopt;
}

std::optional<Error> Snapshot::writePng(View& view, const std::filesystem::path& path, double scale) {
  return writePng(*render(view, scale), path);
}

}  // namespace platform
