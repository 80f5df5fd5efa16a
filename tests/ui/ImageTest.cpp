#include <gtest/gtest.h>

#include <filesystem>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "tests/support/PictureBombs.h"
#include "tests/support/TestOutput.h"

namespace {

using platform::Image;
using testing_support::bytesOf;

std::vector<std::uint8_t> makePng() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 1.0);
  cairo_rectangle(cr, 0, 0, 2, 3);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.0, 0.0, 1.0, 0.5);
  cairo_rectangle(cr, 2, 0, 2, 3);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<std::uint8_t> bytes;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

std::vector<std::uint8_t> makeJpeg(int width, int height) {
  const std::string jpeg = testing_support::solidJpeg(width, height, 0x00C800);
  return {jpeg.begin(), jpeg.end()};
}

TEST(ImageTest, DecodesPngWithAlpha) {
  auto image = Image::fromBytes(makePng());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 4);
  EXPECT_EQ(image->pixelHeight(), 3);
  EXPECT_EQ(image->size(), (platform::Size{4, 3}));
  auto red = image->pixelAt(0, 0);
  EXPECT_NEAR(red.red, 1.0, 0.01);
  EXPECT_NEAR(red.alpha, 1.0, 0.01);
  auto blue = image->pixelAt(3, 2);
  EXPECT_NEAR(blue.blue, 1.0, 0.02);
  EXPECT_NEAR(blue.alpha, 0.5, 0.01);
  EXPECT_EQ(image->pixelAt(4, 0).alpha, 0.0);
}

TEST(ImageTest, DecodesJpegFromBytesAndFile) {
  auto bytes = makeJpeg(16, 8);
  auto image = Image::fromBytes(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 16);
  EXPECT_EQ(image->pixelHeight(), 8);
  EXPECT_NEAR(image->pixelAt(5, 5).green, 200 / 255.0, 0.03);

  std::filesystem::path path = testing_support::testOutputFolder() / "image_test.jpg";
  std::filesystem::create_directories(path.parent_path());
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  auto fromFile = Image::fromFile(path);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->pixelWidth(), 16);
}

TEST(ImageTest, BrokenInputGivesNoImage) {
  EXPECT_FALSE(Image::fromBytes(std::vector<std::uint8_t>{}));
  EXPECT_FALSE(Image::fromBytes(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  auto png = makePng();
  png.resize(png.size() / 2);
  EXPECT_FALSE(Image::fromBytes(png));
  auto jpeg = makeJpeg(16, 8);
  jpeg.resize(40);
  EXPECT_FALSE(Image::fromBytes(jpeg));
  EXPECT_FALSE(Image::fromFile("/nonexistent/picture.png"));
  EXPECT_FALSE(Image::fromFile(std::filesystem::temp_directory_path()));  // a folder
  EXPECT_FALSE(Image::named("no-such-image"));
}

// A picture from the network may claim any size in its header; one far
// beyond a screen is refused before memory is set aside for it.
TEST(ImageTest, ForgedHugeJpegHeaderIsRefused) {
  auto jpeg = makeJpeg(16, 8);
  bool patched = false;
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: height, then width, big-endian
      jpeg[i + 5] = 0xEA;
      jpeg[i + 6] = 0x60;
      jpeg[i + 7] = 0xEA;
      jpeg[i + 8] = 0x60;
      patched = true;
      break;
    }
  }
  ASSERT_TRUE(patched);
  EXPECT_FALSE(Image::fromBytes(jpeg));
}

}  // namespace

// Headers may claim any size: beyond the budget a picture is refused from its
// header alone, before memory is set aside for its pixels.
TEST(ImageBombTest, PicturesBeyondTheBudgetAreRefusedFromTheirHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    int claimedWidth;
    int claimedHeight;
  };
  const std::vector<Case> cases = {
      {"whole 8192² PNG", testing_support::zeroPng(8192, 8192), 8192, 8192},
      {"PNG header claiming 60000²", testing_support::pngHeaderClaiming(60000, 60000), 60000, 60000},
      {"JPEG header claiming 8192²", testing_support::jpegHeaderClaiming(8192, 8192), 8192, 8192},
      {"JPEG header claiming 60000²", testing_support::jpegHeaderClaiming(60000, 60000), 60000, 60000},
      {"PNG header claiming 8193 x 1", testing_support::pngHeaderClaiming(8193, 1), 8193, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(c.bytes.size(), 400u * 1024u);
    const auto claimed = Image::headerSize(bytesOf(c.bytes));
    ASSERT_TRUE(claimed);
    EXPECT_EQ(*claimed, (std::pair{c.claimedWidth, c.claimedHeight}));
    EXPECT_EQ(Image::fromBytes(bytesOf(c.bytes)), nullptr);
  }
  EXPECT_FALSE(Image::headerSize(bytesOf("GIF89a")));
}

TEST(ImageBombTest, PhotosAreDecodedTowardTheSizeTheyAreShownAt) {
  platform::ImageDecodeOptions fit;
  fit.fitWidth = 120;
  fit.fitHeight = 120;

  // A real 4096² photo: an eighth of it, then resampled to cover 120².
  const auto photo = Image::fromBytes(bytesOf(testing_support::solidJpeg(4096, 4096, 0x00C800)), fit);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->pixelWidth(), 120);
  EXPECT_EQ(photo->pixelHeight(), 120);
  EXPECT_NEAR(photo->pixelAt(60, 60).green, 200.0 / 255.0, 0.03);

  // A wide one keeps its proportions and still covers the view: 3/8 of it.
  const auto wide = Image::fromBytes(bytesOf(testing_support::solidJpeg(1600, 400, 0x00C800)), fit);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->pixelWidth(), 600);
  EXPECT_EQ(wide->pixelHeight(), 150);

  // Scaled down, the empty 8192² JPEG stays within the budget: a grey
  // picture, no 256 MiB; at 60000² even an eighth is beyond it.
  EXPECT_TRUE(Image::fromBytes(bytesOf(testing_support::jpegHeaderClaiming(8192, 8192)), fit));
  EXPECT_EQ(Image::fromBytes(bytesOf(testing_support::jpegHeaderClaiming(60000, 60000)), fit), nullptr);

  // A picture less than twice the fit size is not resampled: 7/8 covers it.
  const auto small = Image::fromBytes(bytesOf(testing_support::solidJpeg(200, 150, 0x00C800)), fit);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->pixelWidth(), 175);
  EXPECT_EQ(small->pixelHeight(), 132);

  // A PNG within the budget is resampled after decoding.
  const auto png = Image::fromBytes(bytesOf(testing_support::zeroPng(1024, 1024)), fit);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixelWidth(), 120);
}

TEST(ImageBombTest, ALimitOfTheCallerHolds) {
  platform::ImageDecodeOptions tile;
  tile.maximumSide = 1024;
  tile.maximumPixels = 1024u * 1024u;
  EXPECT_TRUE(Image::fromBytes(bytesOf(testing_support::zeroPng(1024, 1024)), tile));
  EXPECT_EQ(Image::fromBytes(bytesOf(testing_support::zeroPng(1025, 16)), tile), nullptr);
  EXPECT_EQ(Image::fromBytes(bytesOf(testing_support::solidJpeg(2048, 8, 0)), tile), nullptr);
}
