#include "platform/ui/Image.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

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

// Pictures come from the network: a header may claim any size, so anything
// beyond this many pixels a side is refused before memory is set aside for it.
constexpr unsigned kMaximumPixelSide = 8192;

bool isAcceptableSize(unsigned width, unsigned height) {
  return width > 0 && height > 0 && width <= kMaximumPixelSide && height <= kMaximumPixelSide;
}

ImageRef decodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
  if (!isAcceptableSize(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return nullptr;
  }
  int width = static_cast<int>(image.width);
  int height = static_cast<int>(image.height);
  int stride = strideFor(width);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(pixels.data() + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x, in += 4) out[x] = packPremultiplied(in[0], in[1], in[2], in[3]);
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

ImageRef decodeJpeg(std::span<const std::uint8_t> bytes) {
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
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!isAcceptableSize(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  int width = static_cast<int>(info.output_width);
  int height = static_cast<int>(info.output_height);
  int stride = strideFor(width);
  pixels.assign(static_cast<std::size_t>(stride) * height, 0);
  row.assign(static_cast<std::size_t>(width) * 3, 0);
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

}  // namespace

ImageRef Image::fromBytes(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0) return decodePng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes);
  return nullptr;
}

ImageRef Image::fromFile(const std::filesystem::path& path) {
  // A folder opens as a stream but throws on the first read.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromBytes(bytes);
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
