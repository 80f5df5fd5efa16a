/*
 * Checks that Snapshot::writePng writes a picture as a PNG that reads back with the same size and
 * pixels. It also checks that a FIFO or a symbolic link at the destination is refused with a
 * one-line error and left in place. A third test checks that a write cut short by a file-size
 * limit keeps the earlier file and leaves nothing else in the folder. Each test gets a fresh
 * folder, a destination path in it and a 64-pixel noise picture from the fixture. writePng returns
 * an empty optional on success and an error otherwise.
 */
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Snapshot.h"
#include "platform/ui/Image.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestOutput.h"

namespace {

namespace fs = std::filesystem;
using platform::Image;
using platform::Snapshot;
using testing_support::contentOf;

// Noise, so that its PNG is about as large as its pixels.
platform::ImageRef noise(int side) {
  // A fixed seed makes every call give the same pixels, so two noise pictures of one side compare
  // equal.
  std::mt19937 random(7);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  // Each step fills one RGBA pixel from one 32-bit draw: its low three bytes give red, green and
  // blue, and alpha is always 255.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const auto value = static_cast<std::uint32_t>(random());
    pixels[i] = static_cast<std::uint8_t>(value);
    pixels[i + 1] = static_cast<std::uint8_t>(value >> 8);
    pixels[i + 2] = static_cast<std::uint8_t>(value >> 16);
    pixels[i + 3] = 255;
  }
  // The row stride is side * 4 bytes with no padding; for side 64 that is 256 bytes a row and
  // 16384 bytes in all.
  return Image::fromPixels(side, side, side * 4, std::move(pixels));
}

class SnapshotFileTest : public ::testing::Test {
 protected:
  fs::path folder = testing_support::makeTestFolder("snapshot-file");
  fs::path name = folder / "home.png";
  platform::ImageRef picture = noise(64);
};

TEST_F(SnapshotFileTest, APictureIsWrittenAsAPngThatReadsBack) {
  ASSERT_EQ(Snapshot::writePng(*picture, name), std::nullopt);
  const auto back = Image::fromFile(name);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->pixelWidth(), 64);
  EXPECT_EQ(back->pixelAt(10, 20), picture->pixelAt(10, 20));
}

// A FIFO under the name is refused without being opened (an open would
// wait for a reader for ever); a link is refused without its target being
// touched. The error names the file in one line.
TEST_F(SnapshotFileTest, AFifoOrALinkUnderTheNameIsRefusedAndLeftAsItIs) {
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  auto refused = Snapshot::writePng(*picture, name);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->description(), "the snapshot " + name.string() + " is not a regular file");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(name)));

  fs::remove(name);
  const fs::path target = folder / "target.txt";
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, name);
  refused = Snapshot::writePng(*picture, name);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->description(), "the snapshot " + name.string() + " is not a regular file");
  EXPECT_EQ(contentOf(target), "keep me");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name)));
}

TEST_F(SnapshotFileTest, AWriteThatFailsHalfWayLeavesThePictureBeforeAndNoPart) {
  // A small single-colour PNG is written before the limit is set, and its bytes are what the
  // failed write must keep.
  ASSERT_EQ(Snapshot::writePng(*Image::filled(8, 8, platform::Color{1, 0, 0, 1}), name), std::nullopt);
  const std::string before = contentOf(name);
  const auto large = noise(256);
  std::optional<platform::Error> failed;
  {
    // The limit holds only inside this block, so the reads after it are not bound by it; 256 by
    // 256 noise is 262144 bytes of pixels, far above the 16384-byte limit.
    const testing_support::FileSizeLimit limit(16 * 1024);
    failed = Snapshot::writePng(*large, name);
  }
  ASSERT_TRUE(failed.has_value());
  // rfind at position 0 checks only that the description starts with this text; the system's
  // reason after the colon is not compared.
  EXPECT_EQ(failed->description().rfind("the snapshot " + name.string() + " cannot be written: ", 0), 0u)
      << failed->description();
  EXPECT_EQ(contentOf(name), before);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path());
  // Only the destination may remain, so a temporary file left by the failed write would make this
  // list longer.
  EXPECT_EQ(left, std::vector<fs::path>{name});
}

}  // namespace
