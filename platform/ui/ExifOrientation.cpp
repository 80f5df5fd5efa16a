#include "platform/ui/ExifOrientation.h"

#include <cstring>
#include <utility>

#include "platform/ui/ImageCodecs.h"

namespace platform {

OrientedPixels orientPixels(OrientedPixels stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width;
  const int h = stored.height;
  OrientedPixels shown;
  shown.width = swapsSides(orientation) ? h : w;
  shown.height = swapsSides(orientation) ? w : h;
  shown.stride = codecs::strideFor(shown.width);
  shown.pixels.resize(static_cast<std::size_t>(shown.stride) * static_cast<std::size_t>(shown.height));
  // For each shown pixel (x, y), the stored one it comes from.
  auto source = [&](int x, int y) -> std::pair<int, int> {
    switch (orientation) {
      case 2: return {w - 1 - x, y};              // mirrored left to right
      case 3: return {w - 1 - x, h - 1 - y};      // half a turn
      case 4: return {x, h - 1 - y};              // mirrored top to bottom
      case 5: return {y, x};                      // mirrored along the main diagonal
      case 6: return {y, h - 1 - x};              // stored a quarter turn anticlockwise
      case 7: return {w - 1 - y, h - 1 - x};      // mirrored along the other diagonal
      default: return {w - 1 - y, x};             // 8: stored a quarter turn clockwise
    }
  };
  for (int y = 0; y < shown.height; ++y) {
    std::uint8_t* out = shown.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.stride);
    for (int x = 0; x < shown.width; ++x) {
      const auto [sx, sy] = source(x, y);
      std::memcpy(out + static_cast<std::size_t>(x) * 4,
                  stored.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(stored.stride) +
                      static_cast<std::size_t>(sx) * 4,
                  4);
    }
  }
  return shown;
}

}  // namespace platform
