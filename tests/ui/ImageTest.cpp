#include <gtest/gtest.h>

#include <filesystem>

#include <cairo.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/ui/Image.h"
#include "tests/support/TestOutput.h"

namespace {

using platform::Image;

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
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[x * 3] = 0;
    row[x * 3 + 1] = 200;
    row[x * 3 + 2] = 0;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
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
