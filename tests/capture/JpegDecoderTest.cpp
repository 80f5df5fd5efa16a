/*
 * Checks decodeJpeg on pictures built in the test. The cases are a full JPEG and the same bytes
 * without Huffman tables, decoding toward a target size in eighths, and truncated or junk input.
 * Progressive scan bombs and a header claiming too many rows must be refused. Each good input is
 * two flat colour halves, so expectHalves compares one left and one right sample within a small
 * tolerance, because JPEG is lossy.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/capture/JpegDecoder.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/PictureBombs.h"

namespace {

using platform::VideoFrame;

// Samples are taken at a quarter and at three quarters of the width on the middle row, far from
// the seam; each channel must be within 6, and the alpha byte must be fully opaque.
void expectHalves(const VideoFrame& frame, std::uint32_t left, std::uint32_t right) {
  // JPEG is lossy and blurs the seam: compare the middle of each half.
  const auto near = [](std::uint32_t got, std::uint32_t want) {
    return std::abs(VideoFrame::red(got) - VideoFrame::red(want)) <= 6 &&
           std::abs(VideoFrame::green(got) - VideoFrame::green(want)) <= 6 &&
           std::abs(VideoFrame::blue(got) - VideoFrame::blue(want)) <= 6 && got >> 24 == 0xFFu;
  };
  const int y = frame.height() / 2;
  EXPECT_TRUE(near(frame.pixel(frame.width() / 4, y), left));
  EXPECT_TRUE(near(frame.pixel(frame.width() * 3 / 4, y), right));
}

TEST(JpegDecoder, DecodesAPictureAndAnMjpegFrameWithoutHuffmanTables) {
  const auto red = VideoFrame::rgb(230, 30, 20);
  const auto blue = VideoFrame::rgb(20, 40, 220);
  const auto jpeg = capture_test::encodeJpeg(capture_test::halves(64, 32, red, blue));
  const auto mjpeg = capture_test::withoutHuffmanTables(jpeg);
  // Stripping must shrink the bytes; both forms must then decode to the same 64 × 32 halves.
  ASSERT_LT(mjpeg.size(), jpeg.size());
  for (const auto* bytes : {&jpeg, &mjpeg}) {
    auto frame = platform::decodeJpeg(*bytes);
    ASSERT_TRUE(frame) << frame.error().description();
    EXPECT_EQ(frame.value().width(), 64);
    EXPECT_EQ(frame.value().height(), 32);
    expectHalves(frame.value(), red, blue);
  }
}

TEST(JpegDecoder, ScalesByEighthsToTheSmallestPictureThatCoversThePreview) {
  const auto red = VideoFrame::rgb(230, 30, 20);
  const auto blue = VideoFrame::rgb(20, 40, 220);
  const auto mjpeg =
      capture_test::withoutHuffmanTables(capture_test::encodeJpeg(capture_test::halves(128, 64, red, blue)));
  struct Case {
    const char* name;
    platform::FrameSize target;
    int width, height;
  };
  // Each result is the smallest of 1/8 to 8/8 of 128 × 64 that reaches the target on both sides.
  // 33 wide needs 3/8, giving 48 × 24. A 10 × 20 target needs a height of 20, which 2/8 (16)
  // misses and 3/8 (24) covers. No target, or one larger than the picture, gives 8/8 and never
  // more.
  const Case cases[] = {
      {"no target", {}, 128, 64},
      {"a quarter", {32, 16}, 32, 16},
      {"just over a quarter takes the next factor up", {33, 16}, 48, 24},
      {"a tall preview is covered by its height", {10, 20}, 48, 24},
      {"an eighth", {1, 1}, 16, 8},
      {"larger than the picture", {1000, 1000}, 128, 64},
  };
  for (const auto& c : cases) {
    auto frame = platform::decodeJpeg(mjpeg, c.target);
    ASSERT_TRUE(frame) << c.name << ": " << frame.error().description();
    EXPECT_EQ(frame.value().width(), c.width) << c.name;
    EXPECT_EQ(frame.value().height(), c.height) << c.name;
    expectHalves(frame.value(), red, blue);
  }
}

// Empty input, five junk bytes and only the first 20 bytes of a real JPEG must each fail.
TEST(JpegDecoder, BrokenDataGivesAnErrorOrAPictureButNeverACrash) {
  const auto jpeg = capture_test::encodeJpeg(capture_test::halves(64, 32, VideoFrame::rgb(0, 0, 0), 0xFFFFFFFFu));
  EXPECT_FALSE(platform::decodeJpeg({}));
  EXPECT_FALSE(platform::decodeJpeg(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(platform::decodeJpeg(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)));
  // Cut in the middle of the scan: libjpeg fills the rest; what matters is
  // that nothing is read or written out of bounds.
  auto cut =
      platform::decodeJpeg(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)));
  // Either outcome passes, but a picture must keep the width from its header.
  if (cut) {
    EXPECT_EQ(cut.value().width(), 64);
  }
  // A fault leaves nothing behind: the next picture's header is its own.
  const auto next = capture_test::encodeJpeg(capture_test::halves(48, 16, VideoFrame::rgb(0, 0, 0), 0xFFFFFFFFu));
  // Each failed or partial decode is followed by a good 48 × 16 one; if state from the cut 64 × 32
  // picture carried over, that size would come out wrong.
  for (const std::size_t cutAt : {std::size_t{20}, jpeg.size() / 4, jpeg.size() / 2}) {
    (void)platform::decodeJpeg(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(cutAt)));
    auto frame = platform::decodeJpeg(next);
    ASSERT_TRUE(frame) << cutAt << ": " << frame.error().description();
    EXPECT_EQ(frame.value().width(), 48);
    EXPECT_EQ(frame.value().height(), 16);
  }
}

// A frame of endless empty scans would have the decoder pass over the whole
// picture once per scan; it is refused from its markers, before decoding.
TEST(JpegDecoder, RefusesAFrameOfEndlessScansAndDecodesAProgressiveOne) {
  // Both a count just over a hundred and a much larger one must be refused with a message that
  // mentions scans.
  for (const int scans : {101, 9'700}) {
    const std::string bomb = testing_support::progressiveScanBomb(4096, 4096, scans);
    auto frame = platform::decodeJpeg(std::vector<std::uint8_t>(bomb.begin(), bomb.end()));
    ASSERT_FALSE(frame) << scans;
    EXPECT_NE(frame.error().description().find("scans"), std::string::npos) << frame.error().description();
  }
  // The last argument requests a progressive encoding, so a real multi-scan picture must still
  // decode. The row callback writes RGB triples, with the red half at x below 32.
  const std::string progressive = testing_support::encodeJpeg(
      64, 32,
      [](int, unsigned char* row) {
        for (int x = 0; x < 64; ++x) {
          row[x * 3] = x < 32 ? 230 : 20;
          row[x * 3 + 1] = x < 32 ? 30 : 40;
          row[x * 3 + 2] = x < 32 ? 20 : 220;
        }
      },
      true);
  auto frame = platform::decodeJpeg(std::vector<std::uint8_t>(progressive.begin(), progressive.end()));
  ASSERT_TRUE(frame) << frame.error().description();
  expectHalves(frame.value(), VideoFrame::rgb(230, 30, 20), VideoFrame::rgb(20, 40, 220));
}

TEST(JpegDecoder, RefusesAPictureTooLargeToHold) {
  auto jpeg = capture_test::encodeJpeg(capture_test::halves(16, 16, 0xFF000000u, 0xFFFFFFFFu));
  // Rewrite the height in the frame header (SOF0: FF C0, length, precision, height, width).
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // The width bytes after these stay at 16, so only the row count makes the picture too large,
      // and the message must say "larger".
      jpeg[i + 5] = 0x40;  // 16384 rows
      jpeg[i + 6] = 0x00;
      break;
    }
  auto frame = platform::decodeJpeg(jpeg);
  ASSERT_FALSE(frame);
  EXPECT_NE(frame.error().description().find("larger"), std::string::npos);
}

}  // namespace
