/*
 * Decodes PNG and JPEG bytes into premultiplied ARGB images, and makes, resamples and samples
 * those images with cairo. fromFile reads the file and passes the bytes to fromBytes, which picks
 * a decoder by signature. fromBytes then shrinks the result through scaledTo when it is at least
 * twice the fit size. The decoders share strideFor, packPremultiplied and withinLimits for row
 * layout, pixel packing and size checks. Each image keeps one resampled copy behind a mutex.
 */
#include "platform/ui/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/core/BoundedFile.h"
#include "platform/core/ResourceBundle.h"
#include "platform/ui/ImageCodecs.h"

namespace platform {

namespace codecs {

int strideFor(int width) {
  // This is cairo's own stride for ARGB32, so these pixels can be wrapped by cairo surfaces
  // directly.
  return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
}

std::uint32_t packPremultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  // Each colour channel is multiplied by alpha with rounding: red 255 at alpha 128 gives (32640 +
  // 127) / 255 = 128.
  auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

bool withinLimits(std::uint64_t width, std::uint64_t height, const ImageDecodeOptions& options) {
  // A negative side limit becomes 0, which refuses every picture. With the defaults, 5000 x 5000
  // passes the side limit of 8192, but its 25,000,000 pixels exceed the budget of 16,777,216.
  const auto side = static_cast<std::uint64_t>(std::max(options.maximumSide, 0));
  return width > 0 && height > 0 && width <= side && height <= side && width * height <= options.maximumPixels;
}

}  // namespace codecs

namespace {

using codecs::packPremultiplied;
using codecs::strideFor;

// The size at which a picture of `width` x `height` covers the fit size,
// keeping its proportions; absent when it should stay as it is (no fit size,
// or less than twice the fit size in either direction).
std::optional<std::pair<int, int>> coveringSize(int width, int height, const ImageDecodeOptions& options) {
  if (options.fitWidth <= 0 || options.fitHeight <= 0) return std::nullopt;
  if (width < 2 * options.fitWidth || height < 2 * options.fitHeight) return std::nullopt;
  // The larger ratio makes both sides cover the fit size. For 4000 x 3000 fitted to 300 x 300, the
  // factor is max(0.075, 0.1) = 0.1, which gives 400 x 300. The ceiling and the floor of 1 keep
  // each side at least one pixel.
  const double factor = std::max(static_cast<double>(options.fitWidth) / width,
                                 static_cast<double>(options.fitHeight) / height);
  return std::pair{std::max(1, static_cast<int>(std::ceil(width * factor))),
                   std::max(1, static_cast<int>(std::ceil(height * factor)))};
}

bool isPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0;
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}  // namespace

ImageRef Image::fromBytes(std::span<const std::uint8_t> bytes, const ImageDecodeOptions& options) {
  // Memory that runs out in a decode fails this picture, not the program.
  try {
    ImageRef image;
    if (isPng(bytes)) image = codecs::decodePng(bytes, options);
    // The two signatures differ in their first byte, so at most one decoder runs; any other bytes
    // leave the image null.
    if (isJpeg(bytes)) image = codecs::decodeJpeg(bytes, options);
    if (!image) return nullptr;
    const auto covering = coveringSize(image->pixelWidth(), image->pixelHeight(), options);
    if (!covering) return image;
    // Only the resampled picture stays; the full one goes with this frame.
    return image->scaledTo(covering->first, covering->second);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<std::pair<int, int>> Image::headerSize(std::span<const std::uint8_t> bytes) {
  if (isPng(bytes)) return codecs::pngHeaderSize(bytes);
  if (isJpeg(bytes)) return codecs::jpegHeaderSize(bytes);
  return std::nullopt;
}

ImageRef Image::fromFile(const std::filesystem::path& path, const ImageDecodeOptions& options) {
  const auto bytes = readBoundedFile(path, kMaximumPictureFileBytes);
  if (!bytes) return nullptr;
  const std::string& content = bytes.value();
  return fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), options);
}

ImageRef Image::named(std::string_view name) {
  for (const char* type : {"png", "jpg", "jpeg"}) {
    // The first extension that has a resource decides the result, even when its decode gives null.
    // Default limits apply.
    if (auto path = ResourceBundle::main().pathForResource(name, type)) return fromFile(*path);
  }
  return nullptr;
}

ImageRef Image::fromPixels(int width, int height, int stride, std::vector<std::uint8_t> pixels) {
  // Each row needs four bytes per pixel, and the buffer must hold height full strides.
  if (width <= 0 || height <= 0 || stride < width * 4 || pixels.size() < static_cast<std::size_t>(stride) * height) {
    return nullptr;
  }
  return std::make_shared<Image>(width, height, stride, std::move(pixels));
}

ImageRef Image::filled(int width, int height, Color color) {
  if (width <= 0 || height <= 0) return nullptr;
  int stride = strideFor(width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
  // Each channel is clamped to 0..1 and rounded, so 0.5 becomes 128.
  auto channel = [](double v) { return static_cast<unsigned>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  std::uint32_t value =
      packPremultiplied(channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha));
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(pixels.data() + static_cast<std::size_t>(y) * stride);
    std::fill(out, out + width, value);
  }
  return std::make_shared<Image>(width, height, stride, std::move(pixels));
}

ImageRef Image::scaledTo(int width, int height) const {
  if (width <= 0 || height <= 0) return nullptr;
  std::lock_guard<std::mutex> lock(scaledMutex_);
  // Only one resampled size is cached, and asking for another size replaces it.
  if (scaled_ && scaled_->pixelWidth() == width && scaled_->pixelHeight() == height) return scaled_;
  int stride = strideFor(width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height, 0);
  cairo_surface_t* target =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_surface_t* source = cairo_image_surface_create_for_data(const_cast<unsigned char*>(data()), CAIRO_FORMAT_ARGB32,
                                                                width_, height_, stride_);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, static_cast<double>(width) / width_, static_cast<double>(height) / height_);
  cairo_set_source_surface(cr, source, 0.0, 0.0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(source);
  // The flush completes cairo's writes into the pixels before the vector moves into the new image;
  // the move keeps the same buffer.
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  scaled_ = std::make_shared<Image>(width, height, stride, std::move(pixels));
  return scaled_;
}

Color Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clearColor();
  std::uint32_t value;
  std::memcpy(&value, pixels_.data() + static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 4, 4);
  double a = (value >> 24) / 255.0;
  // A fully transparent pixel has no colour left to recover, and this return also avoids dividing
  // by zero.
  if (a == 0.0) return Color::clearColor();
  // Undoes the premultiplication: stored red 64 at alpha 128 gives 64 / 255 / (128 / 255) = 0.5.
  auto channel = [&](int shift) { return ((value >> shift) & 0xFF) / 255.0 / a; };
  return {channel(16), channel(8), channel(0), a};
}

}  // namespace platform
