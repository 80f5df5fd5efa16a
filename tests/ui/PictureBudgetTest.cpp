// What a decode may cost is set by its budget, not by what the bytes ask
// for: pictures built to be slow fail (or decode) at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/JpegMarkers.h"
#include "tests/support/PictureBombs.h"

namespace {

using platform::Image;
using testing_support::bytesOf;

TEST(PictureBudget, JpegsOfEndlessEmptyScansFailTheirPicture) {
  platform::ImageDecodeOptions tile;
  tile.maximumSide = 1024;
  tile.maximumPixels = 1024u * 1024u;
  platform::ImageDecodeOptions photo;
  photo.fitWidth = 120;
  photo.fitHeight = 120;
  struct Case {
    const char* name;
    std::uint16_t side;
    int scans;
    platform::ImageDecodeOptions options;
  };
  const Case cases[] = {
      {"4096² photo, 97 KB of scans", 4096, 9'700, {}},
      {"4096² photo, 1 MB of scans", 4096, 100'000, {}},
      {"4096² photo shown small", 4096, 9'700, photo},
      {"1024² tile, 976 KB of scans", 1024, 97'600, tile},
      // Under the scan limit, but each scan passes over 16 MP.
      {"4096² photo, just under the scan limit", 4096, platform::kMaximumJpegScans - 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bomb = testing_support::progressiveScanBomb(c.side, c.side, c.scans);
    ASSERT_TRUE(Image::headerSize(bytesOf(bomb)));
    EXPECT_EQ(Image::fromBytes(bytesOf(bomb), c.options), nullptr);
  }
}

TEST(PictureBudget, ProgressiveJpegsWithinTheBudgetDecode) {
  // The limit counts scans: as many empty ones as it allows give a (grey)
  // picture, one more fails it.
  EXPECT_TRUE(Image::fromBytes(bytesOf(testing_support::progressiveScanBomb(64, 64, platform::kMaximumJpegScans))));
  EXPECT_EQ(Image::fromBytes(bytesOf(testing_support::progressiveScanBomb(64, 64, platform::kMaximumJpegScans + 1))),
            nullptr);

  // A real progressive photo, libjpeg's usual ten scans.
  const std::string jpeg = testing_support::encodeJpeg(
      640, 480,
      [](int, unsigned char* row) {
        for (int x = 0; x < 640; ++x) {
          row[x * 3] = x < 320 ? 230 : 20;
          row[x * 3 + 1] = 30;
          row[x * 3 + 2] = x < 320 ? 20 : 220;
        }
      },
      true);
  EXPECT_EQ(platform::countJpegScans(bytesOf(jpeg), platform::kMaximumJpegScans), 10);
  const auto image = Image::fromBytes(bytesOf(jpeg));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 640);
  EXPECT_NEAR(image->pixelAt(100, 240).red, 230 / 255.0, 0.03);
  EXPECT_NEAR(image->pixelAt(540, 240).blue, 220 / 255.0, 0.03);
}

TEST(PictureBudget, ScansAreCountedFromTheMarkersAlone) {
  for (const int scans : {0, 1, 57}) {
    EXPECT_EQ(platform::countJpegScans(bytesOf(testing_support::progressiveScanBomb(16, 16, scans)), 1000), scans);
  }
  // Counting stops just past the limit.
  EXPECT_EQ(platform::countJpegScans(bytesOf(testing_support::progressiveScanBomb(16, 16, 5000)), 100), 101);
  // A baseline picture: one scan, whatever its coded data holds.
  EXPECT_EQ(platform::countJpegScans(bytesOf(testing_support::solidJpeg(64, 64, 0x123456)), 100), 1);
  EXPECT_EQ(platform::countJpegScans({}, 100), 0);
}

TEST(PictureBudget, APngsTextIsSkippedUnread) {
  // A thousand zTXt chunks of 7 MiB each once inflated, before a 1 x 1 picture.
  const std::string png = testing_support::textChunkPng(1000, 7u << 20);
  EXPECT_LT(png.size(), 8u << 20);
  const auto image = Image::fromBytes(bytesOf(png));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 1);
  EXPECT_EQ(image->pixelHeight(), 1);
}

TEST(PictureBudget, ATruncatedJpegIsNoPicture) {
  // The decoder would fill what is missing with grey; cut pictures are refused.
  const std::string jpeg = testing_support::encodeJpeg(256, 256, [](int y, unsigned char* row) {
    for (int x = 0; x < 256 * 3; ++x) row[x] = static_cast<unsigned char>((x * 7 + y * 13) & 0xFF);
  });
  ASSERT_TRUE(Image::fromBytes(bytesOf(jpeg)));
  EXPECT_EQ(Image::fromBytes(bytesOf(jpeg.substr(0, jpeg.size() / 2))), nullptr);
  EXPECT_EQ(Image::fromBytes(bytesOf(jpeg.substr(0, jpeg.size() * 9 / 10))), nullptr);
  // Only the end marker missing, as some cameras write them: every row is there.
  EXPECT_TRUE(Image::fromBytes(bytesOf(jpeg.substr(0, jpeg.size() - 2))));
}

}  // namespace
