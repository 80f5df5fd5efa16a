#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/capture/YuyvDecoder.h"

namespace {

using platform::VideoFrame;

struct Known {
  const char* name;
  std::uint8_t y, u, v;
  int red, green, blue;  // BT.601 video range, worked out by hand
};

TEST(YuyvDecoder, TurnsKnownColoursIntoRgb) {
  const Known cases[] = {
      {"black", 16, 128, 128, 0, 0, 0},           {"white", 235, 128, 128, 255, 255, 255},
      {"mid grey", 126, 128, 128, 128, 128, 128}, {"red", 81, 90, 240, 255, 0, 0},
      {"green", 145, 54, 34, 0, 255, 0},          {"blue", 41, 240, 110, 0, 0, 255},
      {"below black", 0, 128, 128, 0, 0, 0},      {"above white", 255, 128, 128, 255, 255, 255},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> pair{c.y, c.u, c.y, c.v};
    auto frame = platform::decodeYuyv(pair, 2, 1, 4);
    ASSERT_TRUE(frame) << c.name;
    for (int x = 0; x < 2; ++x) {
      const auto pixel = frame.value().pixel(x, 0);
      EXPECT_NEAR(VideoFrame::red(pixel), c.red, 1) << c.name;
      EXPECT_NEAR(VideoFrame::green(pixel), c.green, 1) << c.name;
      EXPECT_NEAR(VideoFrame::blue(pixel), c.blue, 1) << c.name;
      EXPECT_EQ(pixel >> 24, 0xFFu) << c.name;
    }
  }
}

TEST(YuyvDecoder, KeepsEachPixelsLumaAndSharesChromaInThePairAndSkipsRowPadding) {
  // Two rows of 4 pixels, 12 bytes per row (4 bytes of padding, filled with
  // white so a read of the padding would show).
  const std::vector<std::uint8_t> data{
      16,  128, 235, 128, 81, 90,  81, 240, 235, 235, 235, 235,  // black, white | red, red | padding
      235, 128, 16,  128, 41, 240, 41, 110, 235, 235, 235, 235,  // white, black | blue, blue | padding
  };
  auto frame = platform::decodeYuyv(data, 4, 2, 12);
  ASSERT_TRUE(frame);
  const auto& f = frame.value();
  EXPECT_EQ(f.pixel(0, 0), VideoFrame::rgb(0, 0, 0));
  EXPECT_EQ(f.pixel(1, 0), VideoFrame::rgb(255, 255, 255));
  EXPECT_EQ(VideoFrame::red(f.pixel(2, 0)), 255);
  EXPECT_EQ(VideoFrame::red(f.pixel(3, 0)), 255);
  EXPECT_EQ(f.pixel(0, 1), VideoFrame::rgb(255, 255, 255));
  EXPECT_EQ(f.pixel(1, 1), VideoFrame::rgb(0, 0, 0));
  EXPECT_EQ(VideoFrame::blue(f.pixel(2, 1)), 255);
  EXPECT_EQ(VideoFrame::blue(f.pixel(3, 1)), 255);
}

TEST(YuyvDecoder, RefusesDataThatDoesNotHoldThePicture) {
  const std::vector<std::uint8_t> row(8, 128);
  struct Bad {
    const char* name;
    std::size_t size;
    int width, height;
    std::size_t stride;
  };
  const Bad cases[] = {
      {"too short", 7, 4, 1, 8},
      {"last row short", 8, 4, 2, 8},
      {"stride shorter than a row", 8, 4, 1, 6},
      {"odd width", 8, 3, 1, 8},
      {"no width", 8, 0, 1, 8},
      {"negative height", 8, 4, -1, 8},
      {"stride that overflows", 8, 4, 3, SIZE_MAX / 2},
  };
  for (const auto& c : cases) {
    auto frame = platform::decodeYuyv(std::span(row.data(), c.size), c.width, c.height, c.stride);
    EXPECT_FALSE(frame) << c.name;
  }
  // The last row needs no padding after it.
  EXPECT_TRUE(platform::decodeYuyv(std::vector<std::uint8_t>(20, 128), 4, 2, 12));
}

}  // namespace
