// The camera picture file: decoded toward the preview's size, upright.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/capture/PictureFile.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/PictureBombs.h"

namespace {

using platform::VideoFrame;

// Copies a string's characters into bytes for writeFile.
std::vector<std::uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(PictureFile, APhonePhotoIsDecodedTowardThePreviewAndUpright) {
  const auto folder = capture_test::freshFolder("phone-pictures");
  // A 6000 × 4000 JPEG of one colour. The portrait copy adds an Exif block with orientation 6, so
  // it must come out taller than wide.
  const std::string landscape = testing_support::solidJpeg(6000, 4000, 0x2080C0);
  capture_test::writeFile(folder / "landscape.jpg", bytes(landscape));
  // The same photo taken upright: stored on its side, turned by its Exif.
  capture_test::writeFile(folder / "portrait.jpg",
                          bytes(testing_support::withApp1(landscape, testing_support::exifWithOrientation(6))));
  struct Case {
    const char* name;
    int width, height;
  };
  // 5/8 is the smallest eighth that covers the preview side on both sides.
  const Case cases[] = {{"landscape.jpg", 3750, 2500}, {"portrait.jpg", 2500, 3750}};
  for (const auto& c : cases) {
    auto frame = platform::loadPictureFile(folder / c.name);
    ASSERT_TRUE(frame) << c.name << ": " << frame.error().description();
    EXPECT_EQ(frame.value().width(), c.width) << c.name;
    EXPECT_EQ(frame.value().height(), c.height) << c.name;
    // The blue channel of the solid colour is 0xC0, and a tolerance of 4 allows for JPEG loss.
    EXPECT_NEAR(VideoFrame::blue(frame.value().pixel(c.width / 2, c.height / 2)), 0xC0, 4) << c.name;
  }
}

TEST(PictureFile, SaysWhyAFileCannotBeTheCameraPicture) {
  const auto folder = capture_test::freshFolder("bad-pictures");
  const std::string photo = testing_support::solidJpeg(640, 480, 0x2080C0);
  capture_test::writeFile(folder / "notes.png", bytes("hello"));
  capture_test::writeFile(folder / "cut.jpg", bytes(photo.substr(0, photo.size() / 2)));
  // Only a PNG header is written, claiming 60000 × 60000; the message quotes that claimed size.
  capture_test::writeFile(folder / "huge.png", bytes(testing_support::pngHeaderClaiming(60000, 60000)));
  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"absent.png", "does not exist"},
      {"notes.png", "is no PNG or JPEG picture"},
      {"cut.jpg", "holds a 640 x 480 picture that cannot be decoded"},
      {"huge.png", "holds a 60000 x 60000 picture that cannot be decoded"},
  };
  for (const auto& c : cases) {
    auto frame = platform::loadPictureFile(folder / c.name);
    ASSERT_FALSE(frame) << c.name;
    // The whole message must match exactly, so its wording is fixed for each reason.
    EXPECT_EQ(frame.error().description(), c.problem);
  }
}

}  // namespace
