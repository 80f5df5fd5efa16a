#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/maps/TileSource.h"

namespace arview_test {

// Tiles drawn in code, at hand at once: pale blocks, some of them green,
// between white streets every 64 pixels, so that a map over them reads as a
// town and turning or moving it shows.
class StreetTileSource : public platform::TileSource {
 public:
  platform::ImageRef tile(const platform::TileKey& key) override {
    constexpr int kSize = 256;
    constexpr int kBlock = 64;
    constexpr int kStreet = 5;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        std::uint32_t argb = 0xFFF2EFE9u;  // block
        const int bx = x % kBlock;
        const int by = y % kBlock;
        const unsigned blockHash = static_cast<unsigned>((key.x * 4 + x / kBlock) * 7 + (key.y * 4 + y / kBlock) * 13);
        if (blockHash % 5 == 0) argb = 0xFFC8E6BEu;  // park
        if (bx < kStreet || by < kStreet) argb = 0xFFFFFFFFu;
        if (bx == kStreet || by == kStreet) argb = 0xFFD6D2CAu;  // kerb
        std::memcpy(pixels.data() + (static_cast<std::size_t>(y) * kSize + x) * 4, &argb, 4);
      }
    }
    return platform::Image::fromPixels(kSize, kSize, kSize * 4, std::move(pixels));
  }
  ListenerId addListener(Listener) override { return 0; }
  void removeListener(ListenerId) override {}
  std::string attribution() const override { return "Test streets"; }
};

}  // namespace arview_test
