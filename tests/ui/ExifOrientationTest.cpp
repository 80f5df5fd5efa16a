// Phones store a photo as the sensor saw it and record in Exif how to turn
// it; pictures show upright, as every picture viewer shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/JpegMarkers.h"
#include "tests/support/PictureBombs.h"

namespace {

using platform::Image;
using testing_support::bytesOf;

constexpr int kCell = 16;
struct Named {
  char name;
  unsigned char r, g, b;
};
constexpr Named kColours[] = {{'R', 230, 20, 20}, {'G', 20, 200, 20},  {'B', 20, 20, 230},
                              {'C', 20, 210, 210}, {'M', 210, 20, 210}, {'Y', 230, 230, 20}};

// Stored as the camera wrote it: three cells across, two down, "RGB/CMY".
std::string storedGrid() {
  return testing_support::encodeJpeg(3 * kCell, 2 * kCell, [](int y, unsigned char* row) {
    for (int x = 0; x < 3 * kCell; ++x) {
      const Named& colour = kColours[(y / kCell) * 3 + x / kCell];
      row[x * 3] = colour.r;
      row[x * 3 + 1] = colour.g;
      row[x * 3 + 2] = colour.b;
    }
  });
}

// The cells as shown, row by row ("RGB/CMY"), each the nearest named colour.
std::string shownGrid(const Image& image) {
  std::string grid;
  for (int row = 0; row < image.pixelHeight() / kCell; ++row) {
    if (row > 0) grid += '/';
    for (int column = 0; column < image.pixelWidth() / kCell; ++column) {
      const auto colour = image.pixelAt(column * kCell + kCell / 2, row * kCell + kCell / 2);
      char nearest = '?';
      double best = 1e9;
      for (const auto& named : kColours) {
        const double distance = std::abs(colour.red * 255 - named.r) + std::abs(colour.green * 255 - named.g) +
                                std::abs(colour.blue * 255 - named.b);
        if (distance < best) {
          best = distance;
          nearest = named.name;
        }
      }
      grid += nearest;
    }
  }
  return grid;
}

TEST(ExifOrientation, EachOfTheEightShowsThePictureUpright) {
  struct Case {
    int orientation;
    bool bigEndian;
    const char* shown;
  };
  const Case cases[] = {
      {1, false, "RGB/CMY"},     // as stored
      {2, true, "BGR/YMC"},      // mirrored left to right
      {3, false, "YMC/BGR"},     // half a turn
      {4, true, "CMY/RGB"},      // mirrored top to bottom
      {5, false, "RC/GM/BY"},    // mirrored along the diagonal
      {6, true, "CR/MG/YB"},     // a quarter turn clockwise: a phone held upright
      {7, false, "YB/MG/CR"},    // mirrored along the other diagonal
      {8, true, "BY/GM/RC"},     // a quarter turn anticlockwise
      {0, false, "RGB/CMY"},     // no such orientation: as stored
      {9, true, "RGB/CMY"},
  };
  const std::string stored = storedGrid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const std::string jpeg =
        testing_support::withApp1(stored, testing_support::exifWithOrientation(c.orientation, c.bigEndian));
    const auto image = Image::fromBytes(bytesOf(jpeg));
    ASSERT_TRUE(image);
    EXPECT_EQ(shownGrid(*image), c.shown);
  }
}

TEST(ExifOrientation, AFitSizeIsMetUpright) {
  // A portrait phone photo stored on its side, 4000 x 3000, shown in 300 x 400.
  const std::string stored = testing_support::solidJpeg(4000, 3000, 0x00C800);
  const std::string jpeg = testing_support::withApp1(stored, testing_support::exifWithOrientation(6));
  platform::ImageDecodeOptions fit;
  fit.fitWidth = 300;
  fit.fitHeight = 400;
  const auto image = Image::fromBytes(bytesOf(jpeg), fit);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 375);  // an eighth: 500 x 375 stored, so 375 x 500 shown
  EXPECT_EQ(image->pixelHeight(), 500);
}

// The orientation is found among the segments before the first scan, where
// they lie: other APP1 segments first, one cut by the file's end, or Exif
// data after the scan change nothing and are not copied.
TEST(ExifOrientation, TheFirstExifSegmentBeforeTheScanCounts) {
  using testing_support::exifWithOrientation;
  using testing_support::withApp1;
  const std::string stored = storedGrid();
  const std::string xmp = "http://ns.adobe.com/xap/1.0/" + std::string(60000, 'x');
  EXPECT_EQ(platform::jpegOrientation(bytesOf(withApp1(withApp1(stored, exifWithOrientation(6)), xmp))), 6);
  EXPECT_EQ(platform::jpegOrientation(bytesOf(withApp1(stored, exifWithOrientation(8, true)))), 8);
  EXPECT_EQ(platform::jpegOrientation(bytesOf(stored)), 1);
  const std::string withExif = withApp1(stored, exifWithOrientation(6));
  // Cut anywhere in its Exif segment: read as stored until the tag is whole.
  const std::size_t whole = 2 + 4 + exifWithOrientation(6).size();
  bool seen = false;
  for (std::size_t cut = 0; cut <= whole; ++cut) {
    const int orientation = platform::jpegOrientation(bytesOf(withExif.substr(0, cut)));
    EXPECT_TRUE(orientation == 1 || (orientation == 6 && cut > 6)) << cut;
    EXPECT_FALSE(seen && orientation == 1) << cut;
    seen = seen || orientation == 6;
  }
  EXPECT_TRUE(seen);
  // Exif bytes inside the coded data are no segment.
  EXPECT_EQ(platform::jpegOrientation(bytesOf(stored + "\xFF\xE1" + exifWithOrientation(6))), 1);
}

TEST(ExifOrientation, HostileExifDataReadsAsStored) {
  const std::string good = testing_support::exifWithOrientation(6);
  ASSERT_EQ(platform::exifOrientation(bytesOf(good)), 6);
  auto patched = [&good](std::size_t at, std::string bytes) {
    std::string exif = good;
    exif.replace(at, bytes.size(), bytes);
    return exif;
  };
  // Offsets count from the TIFF header, 6 bytes in.
  const std::string cases[] = {
      "",
      "Exif",
      good.substr(0, 20),                                    // cut inside the directory
      patched(0, "Exff"),                                    // not Exif
      patched(6, "XX"),                                      // no byte order
      patched(8, std::string("\x2B\x00", 2)),                // not TIFF (43)
      patched(10, std::string("\xF0\xFF\xFF\xFF", 4)),       // directory far outside
      patched(10, std::string("\x20\x00\x00\x00", 4)),       // directory past the end
      patched(14, std::string("\xFF\xFF", 2)).substr(0, 28),  // 65535 entries, one there
      patched(30, std::string("\x04\x00", 2)),               // orientation of the wrong type
  };
  for (const auto& exif : cases) EXPECT_EQ(platform::exifOrientation(bytesOf(exif)), 1) << exif.size();
  // Orientation is read from the first directory only; here it holds another tag.
  EXPECT_EQ(platform::exifOrientation(bytesOf(patched(28, std::string("\x13\x01", 2)))), 1);
}

}  // namespace
