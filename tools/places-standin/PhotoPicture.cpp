/*
 * Renders a picture as JPEG without building the whole image here: encodeJpeg calls back for each
 * row y, and the callback fills that row's RGB bytes from a colour taken from the low three bytes
 * of the id's hash.
 */
#include "tools/places-standin/PhotoPicture.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "tools/places-standin/JpegEncoder.h"

namespace standin {

std::string photoJpeg(const std::string& pictureId, int width) {
  width = std::clamp(width, 1, kMaximumPhotoWidth);
  const int height = std::max(1, width * 3 / 4);
  // A vertical gradient of the name's colour under a lighter horizon band.
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(pictureId));
  const int colour[3] = {static_cast<int>(hash & 0xFF), static_cast<int>((hash >> 8) & 0xFF),
                         static_cast<int>((hash >> 16) & 0xFF)};
  // Width 1000 gives height 750; at row 375, just above the band, a channel of 200 is scaled by
  // 0.725 to 145.
  return encodeJpeg(width, height, [&](int y, unsigned char* row) {
    const bool band = y > height / 2 && y < height / 2 + height / 8;
    const double shade = 0.45 + 0.55 * static_cast<double>(y) / static_cast<double>(height);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        row[x * 3 + c] = static_cast<unsigned char>(band ? std::min(255, colour[c] + 90)
                                                         : static_cast<int>(colour[c] * shade));
      }
    }
  });
}

}  // namespace standin
