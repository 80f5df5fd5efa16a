/*
 * Paints a picture pixel by pixel into an RGB buffer and encodes it as PNG with libpng's
 * simplified in-memory writer. The colour comes from the reference's hash; each row scales it by a
 * factor rising from 0.45 at the top towards 1 at the bottom, except in a band just below the
 * middle, which is lightened instead. Any libpng failure gives an empty string.
 */
#include "tools/places-standin/PhotoImage.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace standin {

std::string photoPng(const std::string& reference, int width) {
  width = std::clamp(width, 1, 1600);
  const int height = std::max(1, width * 3 / 4);
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(reference));
  const int red = static_cast<int>(hash & 0xFF);
  const int green = static_cast<int>((hash >> 8) & 0xFF);
  const int blue = static_cast<int>((hash >> 16) & 0xFF);

  // A vertical gradient of the reference's colour under a lighter horizon band.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    // For height 750 the band is rows 376 to 467, where a channel of 200 becomes 255.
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

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, given no buffer, only reports the encoded size; the second writes into a
  // string of that size.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) return {};
  std::string bytes(size, '\0');
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) return {};
  bytes.resize(size);
  return bytes;
}

}  // namespace standin
