#include "platform/ui/Image.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <new>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/core/BoundedFile.h"
#include "platform/core/ResourceBundle.h"

namespace platform {
namespace {

int strideFor(int width) {
  return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
}

std::uint32_t packPremultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

bool withinLimits(std::uint64_t width, std::uint64_t height, const Image::DecodeOptions& options) {
  const auto side = static_cast<std::uint64_t>(std::max(options.maximumSide, 0));
  return width > 0 && height > 0 && width <= side && height <= side && width * height <= options.maximumPixels;
}

// The size at which a picture of `width` x `height` covers the fit size,
// keeping its proportions; absent when it should stay as it is (no fit size,
// or less than twice the fit size in either direction).
std::optional<std::pair<int, int>> coveringSize(int width, int height, const Image::DecodeOptions& options) {
  if (options.fitWidth <= 0 || options.fitHeight <= 0) return std::nullopt;
  if (width < 2 * options.fitWidth || height < 2 * options.fitHeight) return std::nullopt;
  const double factor = std::max(static_cast<double>(options.fitWidth) / width,
                                 static_cast<double>(options.fitHeight) / height);
  return std::pair{std::max(1, static_cast<int>(std::ceil(width * factor))),
                   std::max(1, static_cast<int>(std::ceil(height * factor)))};
}

ImageRef decodePng(std::span<const std::uint8_t> bytes, const Image::DecodeOptions& options) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Reads the signature and IHDR only.
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
  if (!withinLimits(image.width, image.height, options)) {
    png_image_free(&image);
    return nullptr;
  }
  // Decoded straight into the picture's own words (0xAARRGGBB in native byte
  // order), then premultiplied in place: no second copy of the pixels.
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  image.format = kLittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  const int stride = strideFor(width);
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(stride) * height);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return nullptr;
  }
  if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) == 0) {
    png_image_free(&image);
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += 4) {
      const unsigned a = kLittleEndian ? in[3] : in[0];
      if (a == 255) continue;  // the bytes already are the word
      const std::uint32_t word = kLittleEndian ? packPremultiplied(in[2], in[1], in[0], a)
                                               : packPremultiplied(in[1], in[2], in[3], a);
      std::memcpy(in, &word, 4);
    }
  }
  return std::make_shared<Image>(width, height, stride, std::move(pixels));
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void jpegQuiet(j_common_ptr, int) {}

// Working memory libjpeg may take beside the output rows: a progressive
// picture keeps every coefficient of the whole picture, two bytes each, so
// a header claiming a huge progressive picture fails here instead of
// setting aside hundreds of MiB.
constexpr long kJpegWorkingBytes = 96L * 1024L * 1024L;

// The smallest scale of eighths whose output still covers the fit size; 8
// (the natural size) without one.
int jpegEighths(const jpeg_decompress_struct& info, const Image::DecodeOptions& options) {
  if (options.fitWidth <= 0 || options.fitHeight <= 0) return 8;
  for (int eighths = 1; eighths < 8; ++eighths) {
    const auto width = (static_cast<std::uint64_t>(info.image_width) * eighths + 7) / 8;
    const auto height = (static_cast<std::uint64_t>(info.image_height) * eighths + 7) / 8;
    if (width >= static_cast<std::uint64_t>(options.fitWidth) && height >= static_cast<std::uint64_t>(options.fitHeight))
      return eighths;
  }
  return 8;
}

ImageRef decodeJpeg(std::span<const std::uint8_t> bytes, const Image::DecodeOptions& options) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFail;
  error.manager.emit_message = jpegQuiet;
  // Everything that must be released after a longjmp lives outside this frame's locals.
  static thread_local std::vector<std::uint8_t> pixels;
  static thread_local std::vector<std::uint8_t> row;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    pixels = {};
    return nullptr;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegWorkingBytes;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.scale_num = static_cast<unsigned>(jpegEighths(info, options));
  info.scale_denom = 8;
  jpeg_calc_output_dimensions(&info);
  if (!withinLimits(info.output_width, info.output_height, options)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  const int stride = strideFor(width);
  try {
    pixels.assign(static_cast<std::size_t>(stride) * height, 0);
    row.assign(static_cast<std::size_t>(width) * 3, 0);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&info);
    pixels = {};
    return nullptr;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(pixels.data() + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) out[x] = packPremultiplied(row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return std::make_shared<Image>(width, height, stride, std::exchange(pixels, {}));
}

bool isPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  return bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0;
}

bool isJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Picture files are read whole before decoding; their pixels have the budget.
constexpr std::size_t kMaximumPictureFileBytes = 64u * 1024u * 1024u;

}  // namespace

ImageRef Image::fromBytes(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  ImageRef image;
  if (isPng(bytes)) image = decodePng(bytes, options);
  if (isJpeg(bytes)) image = decodeJpeg(bytes, options);
  if (!image) return nullptr;
  const auto covering = coveringSize(image->pixelWidth(), image->pixelHeight(), options);
  if (!covering) return image;
  try {
    // Only the resampled picture stays; the full one goes with this frame.
    return image->scaledTo(covering->first, covering->second);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<std::pair<int, int>> Image::headerSize(std::span<const std::uint8_t> bytes) {
  if (isPng(bytes)) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
    const std::pair size{static_cast<int>(std::min<png_uint_32>(image.width, INT32_MAX)),
                         static_cast<int>(std::min<png_uint_32>(image.height, INT32_MAX))};
    png_image_free(&image);
    return size;
  }
  if (isJpeg(bytes)) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    if (setjmp(error.jump) != 0) {
      jpeg_destroy_decompress(&info);
      return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const std::pair size{static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    jpeg_destroy_decompress(&info);
    return size;
  }
  return std::nullopt;
}

ImageRef Image::fromFile(const std::filesystem::path& path, const DecodeOptions& options) {
  const auto bytes = readBoundedFile(path, kMaximumPictureFileBytes);
  if (!bytes) return nullptr;
  const std::string& content = bytes.value();
  return fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), options);
}

ImageRef Image::named(std::string_view name) {
  for (const char* type : {"png", "jpg", "jpeg"}) {
    if (auto path = ResourceBundle::main().pathForResource(name, type)) return fromFile(*path);
  }
  return nullptr;
}

ImageRef Image::fromPixels(int width, int height, int stride, std::vector<std::uint8_t> pixels) {
  if (width <= 0 || height <= 0 || stride < width * 4 || pixels.size() < static_cast<std::size_t>(stride) * height) {
    return nullptr;
  }
  return std::make_shared<Image>(width, height, stride, std::move(pixels));
}

ImageRef Image::filled(int width, int height, Color color) {
  if (width <= 0 || height <= 0) return nullptr;
  int stride = strideFor(width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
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
  if (a == 0.0) return Color::clearColor();
  auto channel = [&](int shift) { return ((value >> shift) & 0xFF) / 255.0 / a; };
  return {channel(16), channel(8), channel(0), a};
}

}  // namespace platform
