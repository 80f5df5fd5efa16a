#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <httplib.h>

#include "platform/render/Snapshot.h"
#include "platform/ui/Image.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/PlacesStandin.h"
#include "tools/places-standin/TileRenderer.h"

namespace {

platform::ImageRef decoded(const std::string& png) {
  // Views the string's bytes as unsigned without copying. A null result means the bytes could not
  // be decoded as an image.
  return platform::Image::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
}

// The tile of the XYZ scheme that holds the demo location at zoom `z`.
void demoTile(int z, int& x, int& y) {
  // n is the 2^z tiles across the world; the rest is the standard XYZ formula. At z = 1, latitude
  // 0 and longitude 0 give x = 1 and y = 1.
  const double n = std::ldexp(1.0, z);
  const double latitude = standin::kDemoLocation.latitude * M_PI / 180.0;
  x = static_cast<int>((standin::kDemoLocation.longitude + 180.0) / 360.0 * n);
  y = static_cast<int>((1.0 - std::asinh(std::tan(latitude)) / M_PI) / 2.0 * n);
}

// `columns` x `rows` tiles around the demo location at zoom `z`, side by side.
platform::ImageRef stitched(int z, int columns, int rows) {
  int cx = 0, cy = 0;
  demoTile(z, cx, cy);
  const int size = standin::kTileSize;
  // Four bytes a pixel, so one row of the picture spans the width of columns tiles, in bytes.
  const int stride = columns * size * 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * rows * size);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // The demo tile sits at column columns / 2, so for 3 columns the offsets run -1, 0, 1.
      const auto tile = decoded(standin::tilePng(z, cx - columns / 2 + column, cy - rows / 2 + row));
      if (!tile) return nullptr;
      for (int line = 0; line < size; ++line) {
        // Tile rows are stepped by tile->stride(), not by the tile width.
        const std::uint8_t* from = tile->data() + static_cast<std::size_t>(line) * tile->stride();
        std::uint8_t* to = pixels.data() + static_cast<std::size_t>(row * size + line) * stride + column * size * 4;
        std::copy(from, from + size * 4, to);
      }
    }
  }
  return platform::Image::fromPixels(columns * size, rows * size, stride, std::move(pixels));
}

TEST(StandinTiles, ServedOverHttpAsPngWithCacheControlAndOutOfRangeIs404) {
  standin::PlacesStandin server{standin::StandinOptions{}};
  const auto port = server.start();
  ASSERT_TRUE(port.ok()) << port.error().description();
  httplib::Client client("127.0.0.1", port.value());
  int x = 0, y = 0;
  demoTile(15, x, y);

  const auto answer = client.Get("/tiles/15/" + std::to_string(x) + "/" + std::to_string(y) + ".png");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
  EXPECT_NE(answer->get_header_value("Cache-Control").find("max-age="), std::string::npos);
  const auto tile = decoded(answer->body);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->pixelWidth(), 256);
  EXPECT_EQ(tile->pixelHeight(), 256);

  // The 404 paths are: zoom 20; an x or y of 4 at zoom 2, where only 0 to 3 exist; y 1 at zoom 0;
  // a zoom too large for an int; a negative zoom; a jpg extension; and a path missing a part.
  for (const std::string target :
       {"/tiles/20/0/0.png", "/tiles/2/4/0.png", "/tiles/2/0/4.png", "/tiles/0/0/1.png", "/tiles/99999999999/0/0.png",
        "/tiles/-1/0/0.png", "/tiles/1/0/0.jpg", "/tiles/1/0.png"}) {
    const auto missing = client.Get(target);
    ASSERT_TRUE(missing) << target;
    EXPECT_EQ(missing->status, 404) << target;
  }
}

TEST(StandinTiles, TheSameTileIsDrawnTheSameEveryTime) {
  int x = 0, y = 0;
  demoTile(16, x, y);
  EXPECT_EQ(standin::renderTilePng(16, x, y), standin::renderTilePng(16, x, y));
  // tilePng must give the same bytes as a fresh render.
  EXPECT_EQ(standin::tilePng(16, x, y), standin::renderTilePng(16, x, y));
  EXPECT_NE(standin::renderTilePng(16, x, y), standin::renderTilePng(16, x + 1, y));
}

// Writes the demo area at zooms 14 to 17 for a person to look at.
TEST(StandinTiles, Snapshot) {
  const auto folder = testing_support::makeTestFolder("standin-tiles");
  for (const int z : {14, 15, 16, 17}) {
    const auto picture = stitched(z, 3, 3);
    ASSERT_TRUE(picture) << z;
    // Land, streets and water all show: the picture is not of one colour.
    EXPECT_NE(picture->pixelAt(10, 10), picture->pixelAt(384, 384));
    EXPECT_FALSE(platform::Snapshot::writePng(*picture, folder / ("standin-tiles-z" + std::to_string(z) + ".png")));
  }
}

}  // namespace
