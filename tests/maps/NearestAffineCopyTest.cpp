/*
 * Checks copyNearestAffine, which fills a target pixel grid from a source grid through a cairo
 * matrix that maps target coordinates to source coordinates. Each target pixel is compared with a
 * reference that samples the source at that pixel's centre. The parameterised test runs each map
 * in kCases on the same 40 x 30 source and 53 x 47 target. The second test covers maps that are
 * not finite or that overflow, and an empty source.
 */
#include "platform/maps/NearestAffineCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using platform::copyNearestAffine;
using platform::PixelRows;

// A source whose every pixel is different (and opaque), with rows longer than the picture.
struct Source {
  // The stride is three more than the width, so the copy must step by stride, not by width. The
  // padding keeps the resize fill, whose top byte differs from the 0xff of every picture pixel.
  Source(int columns, int rows) : width(columns), height(rows), stride(columns + 3) {
    pixels.resize(static_cast<std::size_t>(stride) * height, 0xdeadbeefu);
    for (int y = 0; y < height; ++y) {
      // Each value is 0xff000000 with y shifted 12 bits above x. Since x stays under 4096, no two
      // pixels match: pixel (5, 2) is 0xff002005.
      for (int x = 0; x < width; ++x) pixels[y * stride + x] = 0xff000000u | static_cast<std::uint32_t>(y << 12 | x);
    }
  }
  PixelRows rows() { return {pixels.data(), width, height, stride}; }
  int width;
  int height;
  int stride;
  std::vector<std::uint32_t> pixels;
};

// What each target pixel must be: the source pixel under its centre, or
// clear; -1 where the centre lies so near a pixel edge (under 1/1000 of a
// pixel) that either neighbour is right.
std::vector<std::int64_t> expected(const Source& source, int width, int height, const cairo_matrix_t& m) {
  // Values are int64 so that the -1 marker fits beside every 32-bit pixel value.
  std::vector<std::int64_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double u = x + 0.5;
      double v = y + 0.5;
      // Maps the target centre into the source. Under identity, target (3, 4) centres at (3.5,
      // 4.5) and reads source pixel (3, 4).
      cairo_matrix_transform_point(&m, &u, &v);
      // Marks centres lying within 1e-3 of a whole coordinate on either axis. The comparison skips
      // these pixels, because the copy's rounding may land on either side of the edge.
      const bool onEdge = std::abs(u - std::round(u)) < 1e-3 || std::abs(v - std::round(v)) < 1e-3;
      std::int64_t value = 0;
      // The bounds are half-open, so u equal to the width is outside. u and v are non-negative
      // here, so the int casts floor them.
      if (u >= 0.0 && u < source.width && v >= 0.0 && v < source.height) {
        value = source.pixels[static_cast<int>(v) * source.stride + static_cast<int>(u)];
      }
      out[y * width + x] = onEdge ? -1 : value;
    }
  }
  return out;
}

// Cairo's translate, rotate and scale each act on points before the existing matrix. A point is
// therefore moved by minus the target point, scaled, rotated, then moved by the source point. So
// (targetX, targetY) lands on (sourceX, sourceY), and scale is source pixels per target pixel.
cairo_matrix_t turnedAbout(double sourceX, double sourceY, double degrees, double scale, double targetX,
                           double targetY) {
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, sourceX, sourceY);
  cairo_matrix_rotate(&m, degrees * M_PI / 180.0);
  cairo_matrix_scale(&m, scale, scale);
  cairo_matrix_translate(&m, -targetX, -targetY);
  return m;
}

struct CopyCase {
  const char* name;
  cairo_matrix_t targetToSource;
};

// gtest calls this to print a parameter, so a failure names its case instead of dumping the matrix
// bytes.
void PrintTo(const CopyCase& copyCase, std::ostream* out) {
  *out << copyCase.name;
}

// Target 53 x 47 over a source of 40 x 30. Scales below 1 magnify, as a map's tiles are.
const CopyCase kCases[] = {
    {"identity: the source in the top left corner, clear beside and below", {1, 0, 0, 1, 0, 0}},
    {"moved half a pixel and more", {1, 0, 0, 1, -7.5, 3.25}},
    {"turned 30 degrees, 2.64 target pixels a source pixel", turnedAbout(20, 15, 30, 1 / 2.64, 26, 23)},
    {"turned 200 degrees, shrunk to half", turnedAbout(20, 15, 200, 2.0, 26, 23)},
    {"a quarter turn", turnedAbout(20, 15, 90, 1.0, 26, 23)},
    {"mirrored", {-1, 0, 0, 1, 40, 0}},
    {"turned with the source's corner off the target", turnedAbout(0, 0, 45, 0.5, 0, 0)},
    {"the source wholly off the target", {1, 0, 0, 1, 500, 0}},
    {"every row on one source row", {0.7, 0, 0, 0, 0, 10.5}},
};

class NearestAffineCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(NearestAffineCopyTest, EachPixelIsTheSourcePixelUnderItsCentreOrClear) {
  Source source(40, 30);
  constexpr int kWidth = 53;
  constexpr int kHeight = 47;
  constexpr int kStride = 60;
  // The stride of 60 leaves 7 columns past the width, prefilled so that any write there can be
  // seen.
  std::vector<std::uint32_t> target(kStride * kHeight, 0x12345678u);
  copyNearestAffine(source.rows(), {target.data(), kWidth, kHeight, kStride}, GetParam().targetToSource);
  const auto want = expected(source, kWidth, kHeight, GetParam().targetToSource);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::int64_t w = want[y * kWidth + x];
      // Skips the -1 entries. Every mismatch is counted, but the && stops a message being built
      // after the fifth.
      if (w >= 0 && target[y * kStride + x] != static_cast<std::uint32_t>(w) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << target[y * kStride + x] << ", not " << w;
      }
    }
    // Beyond the row's width the target is not touched.
    for (int x = kWidth; x < kStride; ++x) EXPECT_EQ(target[y * kStride + x], 0x12345678u);
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, NearestAffineCopyTest, ::testing::ValuesIn(kCases));

// Maps that cannot be followed leave a clear target and read nothing.
TEST(NearestAffineCopyLimitsTest, MapsThatCannotBeFollowedClearTheTarget) {
  Source source(40, 30);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN, an infinite offset, a scale of 1e12 and an offset of -1e15 must each leave the target all
  // zero.
  const cairo_matrix_t maps[] = {
      {nan, 0, 0, 1, 0, 0},
      {1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0},
      {1e12, 0, 0, 1e12, 0, 0},
      {1, 0, 0, 1, -1e15, 0},
  };
  for (const cairo_matrix_t& m : maps) {
    std::vector<std::uint32_t> target(20 * 10, 0x12345678u);
    copyNearestAffine(source.rows(), {target.data(), 20, 10, 20}, m);
    for (std::uint32_t pixel : target) ASSERT_EQ(pixel, 0u);
  }
  std::vector<std::uint32_t> target(20 * 10, 0x12345678u);
  // A default PixelRows is an empty source, and the target must still be cleared.
  copyNearestAffine({}, {target.data(), 20, 10, 20}, {1, 0, 0, 1, 0, 0});
  for (std::uint32_t pixel : target) ASSERT_EQ(pixel, 0u);
}

}  // namespace
