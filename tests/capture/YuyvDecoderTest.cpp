/*
 * Tests decodeYuyv, which turns packed YUYV bytes into an opaque RGB frame. It covers known
 * colours, luma kept per pixel with chroma shared by each pair, and skipped row padding. It also
 * covers refusing input that cannot hold the picture, and an optional target that scales the
 * result down.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/capture/YuyvDecoder.h"

namespace {

using platform::VideoFrame;

struct Known {
  const char* name;
  std::uint8_t y, u, v;
  int red, green, blue;  // BT.601 video range, worked out by hand; the SIMD conversion is within 2
};

TEST(YuyvDecoder, TurnsKnownColoursIntoRgb) {
  const Known cases[] = {
      {"black", 16, 128, 128, 0, 0, 0},           {"white", 235, 128, 128, 255, 255, 255},
      {"mid grey", 126, 128, 128, 128, 128, 128}, {"red", 81, 90, 240, 255, 0, 0},
      {"green", 145, 54, 34, 0, 255, 0},          {"blue", 41, 240, 110, 0, 0, 255},
      {"below black", 0, 128, 128, 0, 0, 0},      {"above white", 255, 128, 128, 255, 255, 255},
  };
  for (const auto& c : cases) {
    // A pair is Y0 U Y1 V, two pixels sharing one U and one V, so width 2 with stride 4 makes one
    // whole row.
    const std::vector<std::uint8_t> pair{c.y, c.u, c.y, c.v};
    auto frame = platform::decodeYuyv(pair, 2, 1, 4);
    ASSERT_TRUE(frame) << c.name;
    for (int x = 0; x < 2; ++x) {
      const auto pixel = frame.value().pixel(x, 0);
      EXPECT_NEAR(VideoFrame::red(pixel), c.red, 2) << c.name;
      EXPECT_NEAR(VideoFrame::green(pixel), c.green, 2) << c.name;
      EXPECT_NEAR(VideoFrame::blue(pixel), c.blue, 2) << c.name;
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
  // Width 4 needs 8 bytes per row, and stride 12 puts the second row after 4 bytes of padding.
  auto frame = platform::decodeYuyv(data, 4, 2, 12);
  ASSERT_TRUE(frame);
  const auto& f = frame.value();
  EXPECT_EQ(f.pixel(0, 0), VideoFrame::rgb(0, 0, 0));
  EXPECT_EQ(f.pixel(1, 0), VideoFrame::rgb(255, 255, 255));
  EXPECT_NEAR(VideoFrame::red(f.pixel(2, 0)), 255, 2);
  EXPECT_NEAR(VideoFrame::red(f.pixel(3, 0)), 255, 2);
  EXPECT_EQ(f.pixel(0, 1), VideoFrame::rgb(255, 255, 255));
  EXPECT_EQ(f.pixel(1, 1), VideoFrame::rgb(0, 0, 0));
  EXPECT_NEAR(VideoFrame::blue(f.pixel(2, 1)), 255, 2);
  EXPECT_NEAR(VideoFrame::blue(f.pixel(3, 1)), 255, 2);
}

TEST(YuyvDecoder, RefusesDataThatDoesNotHoldThePicture) {
  // The cases slice this buffer, and the closing check shows that 2 rows at stride 12 need only 12
  // + 8 = 20 bytes.
  const std::vector<std::uint8_t> row(8, 128);
  struct Bad {
    const char* name;
    std::size_t size;
    int width, height;
    std::size_t stride;
  };
  // Four pixels need 8 bytes, so 7 is short, and 2 rows need stride + 8 = 16 bytes. Widths must be
  // even to form pairs, and 2 × (SIZE_MAX / 2) + 8 wraps past SIZE_MAX.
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

TEST(YuyvDecoder, ScalesDownToThePreviewItCoversAndKeepsTheColours) {
  // 64 × 32: left half red, right half blue.
  constexpr int kWidth = 64;
  constexpr int kHeight = 32;
  std::vector<std::uint8_t> data;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; x += 2) {
      const bool left = x < kWidth / 2;
      // The pairs reuse the red and blue bytes from TurnsKnownColoursIntoRgb, and the colour
      // changes at x = 32, between two pairs.
      const std::uint8_t pair[4] = {
          static_cast<std::uint8_t>(left ? 81 : 41), static_cast<std::uint8_t>(left ? 90 : 240),
          static_cast<std::uint8_t>(left ? 81 : 41), static_cast<std::uint8_t>(left ? 240 : 110)};
      data.insert(data.end(), pair, pair + 4);
    }
  struct Case {
    const char* name;
    platform::FrameSize target;
    int width, height;
  };
  // Target {8, 16} gives 32 × 16: its height needs half size, even though a width of 8 alone would
  // allow less. A target of 60 × 30 gains too little to scale, and a larger target keeps the full
  // size.
  const Case cases[] = {
      {"no target", {}, 64, 32},
      {"half a side each way", {32, 16}, 32, 16},
      {"a tall preview is covered by its height", {8, 16}, 32, 16},
      {"too little to gain keeps the size", {60, 30}, 64, 32},
      {"larger than the picture", {640, 480}, 64, 32},
  };
  for (const auto& c : cases) {
    auto frame = platform::decodeYuyv(data, kWidth, kHeight, kWidth * 2, c.target);
    ASSERT_TRUE(frame) << c.name;
    const auto& f = frame.value();
    EXPECT_EQ(f.width(), c.width) << c.name;
    EXPECT_EQ(f.height(), c.height) << c.name;
    // Points at a quarter and three quarters of the width, on the middle row, stay inside their
    // halves at every size.
    EXPECT_NEAR(VideoFrame::red(f.pixel(f.width() / 4, f.height() / 2)), 255, 2) << c.name;
    EXPECT_NEAR(VideoFrame::blue(f.pixel(f.width() * 3 / 4, f.height() / 2)), 255, 2) << c.name;
  }
}

}  // namespace
