#include <gtest/gtest.h>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/PictureFile.h"
#include "platform/capture/SyntheticCamera.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::CaptureDeviceInput;
using platform::CaptureSession;
using platform::SyntheticCamera;
using platform::VideoFrame;

class SyntheticCameraTest : public testing_support::ManualTimeTest {
 protected:
  std::unique_ptr<CaptureSession> runningSession(const std::shared_ptr<SyntheticCamera>& camera) {
    auto session = std::make_unique<CaptureSession>();
    auto input = CaptureDeviceInput::create(camera);
    EXPECT_TRUE(input);
    if (input) session->addInput(input.value());
    session->startRunning();
    return session;
  }
};

TEST_F(SyntheticCameraTest, DeliversTheGeneratedSceneAtItsFrameRateWhileRunning) {
  SyntheticCamera::Options options;
  options.framesPerSecond = 10.0;
  auto camera = SyntheticCamera::create(options);
  EXPECT_EQ(camera->position(), platform::CaptureDevicePosition::back);
  auto session = runningSession(camera);
  loop().drain();
  ASSERT_NE(session->latestFrame(), nullptr);
  EXPECT_EQ(session->latestFrame()->width(), 640);
  EXPECT_EQ(session->latestFrame()->height(), 480);
  EXPECT_EQ(session->frameCount(), 1u);
  // Sky above, street below: the picture is not one flat colour.
  const auto& frame = *session->latestFrame();
  EXPECT_NE(frame.pixel(10, 10), frame.pixel(10, 470));

  advance(1.0);
  EXPECT_EQ(session->frameCount(), 11u);
  session->stopRunning();
  advance(1.0);
  EXPECT_EQ(session->frameCount(), 11u);
  EXPECT_NE(session->latestFrame(), nullptr);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(SyntheticCameraTest, ShowsAPictureFileAndFailsToOpenWithoutIt) {
  const auto folder = capture_test::freshFolder("synthetic");
  const auto picture = capture_test::halves(40, 20, VideoFrame::rgb(200, 10, 10), VideoFrame::rgb(10, 10, 200));
  capture_test::writePng(folder / "street.png", picture);

  SyntheticCamera::Options options;
  options.picture = folder / "street.png";
  auto session = runningSession(SyntheticCamera::create(options));
  loop().drain();
  ASSERT_NE(session->latestFrame(), nullptr);
  EXPECT_EQ(session->latestFrame()->pixel(5, 5), VideoFrame::rgb(200, 10, 10));
  EXPECT_EQ(session->latestFrame()->pixel(35, 15), VideoFrame::rgb(10, 10, 200));

  options.picture = folder / "missing.png";
  auto missing = CaptureDeviceInput::create(SyntheticCamera::create(options));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().domain, "capture");
}

TEST(PictureFile, ReadsPngAndJpegAndRefusesOtherFiles) {
  const auto folder = capture_test::freshFolder("pictures");
  const auto picture = capture_test::halves(32, 16, VideoFrame::rgb(250, 250, 0), VideoFrame::rgb(0, 120, 0));
  capture_test::writeFile(folder / "photo.jpg", capture_test::encodeJpeg(picture));
  capture_test::writePng(folder / "half-clear.png", picture, 128);
  capture_test::writeFile(folder / "notes.png", {'h', 'e', 'l', 'l', 'o'});
  capture_test::writeFile(folder / "empty.png", {});

  auto jpeg = platform::loadPictureFile(folder / "photo.jpg");
  ASSERT_TRUE(jpeg) << jpeg.error().description();
  EXPECT_NEAR(VideoFrame::green(jpeg.value().pixel(24, 8)), 120, 6);

  // Half-transparent pixels laid over black.
  auto png = platform::loadPictureFile(folder / "half-clear.png");
  ASSERT_TRUE(png) << png.error().description();
  EXPECT_EQ(png.value().pixel(0, 0), VideoFrame::rgb(125, 125, 0));

  for (const char* name : {"notes.png", "empty.png", "absent.png"})
    EXPECT_FALSE(platform::loadPictureFile(folder / name)) << name;
  EXPECT_FALSE(platform::loadPictureFile(folder));
}

}  // namespace
