#include "tools/places-standin/PhotoPicture.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace standin {

namespace {

// libjpeg's error_exit must not return; it jumps back to the encoder's frame.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A vertical gradient of the name's colour under a lighter horizon band.
std::vector<std::uint8_t> photoPixels(const std::string& pictureId, int width, int height) {
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(pictureId));
  const int red = static_cast<int>(hash & 0xFF);
  const int green = static_cast<int>((hash >> 8) & 0xFF);
  const int blue = static_cast<int>((hash >> 16) & 0xFF);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const bool band = y > height / 2 && y < height / 2 + height / 8;
    const double shade = 0.45 + 0.55 * static_cast<double>(y) / static_cast<double>(height);
    for (int x = 0; x < width; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      const auto channel = [&](int value) {
        return static_cast<std::uint8_t>(band ? std::min(255, value + 90) : static_cast<int>(value * shade));
      };
      pixels[at] = channel(red);
      pixels[at + 1] = channel(green);
      pixels[at + 2] = channel(blue);
    }
  }
  return pixels;
}

// Encodes `pixels` (RGB rows); false on an encoder error. Nothing with a
// destructor lives in this frame, since an error leaves it by longjmp.
bool encode(const std::uint8_t* pixels, int width, int height, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(info.next_scanline) *
                                                  static_cast<std::size_t>(width) * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string photoJpeg(const std::string& pictureId, int width) {
  width = std::clamp(width, 1, kMaximumPhotoWidth);
  const int height = std::max(1, width * 3 / 4);
  const auto pixels = photoPixels(pictureId, width, height);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool encoded = encode(pixels.data(), width, height, &out, &size);
  std::string bytes = encoded && out != nullptr ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
  std::free(out);
  return bytes;
}

}  // namespace standin
