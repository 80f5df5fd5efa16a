/*
 * Covers the simulated camera. SyntheticCamera delivers a generated scene or a picture file into a
 * CaptureSession at its frame rate while running, and frames arrive only as manual time advances
 * and the loop drains. SyntheticPanorama gives the view for a heading in degrees and a pitch in
 * radians, and the camera follows it when given a Device. devicePitch turns a gravity vector and
 * the way the device is held into that pitch. loadPictureFile reads PNG or JPEG files.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/PictureFile.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/capture/SyntheticScene.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/DeviceControls.h"
#include "platform/sensors/DevicePitch.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::CaptureDeviceInput;
using platform::CaptureSession;
using platform::SyntheticCamera;
using platform::VideoFrame;

class SyntheticCameraTest : public testing_support::ManualTimeTest {
 protected:
  // If the input cannot be opened, this fails the test without aborting it and still returns a
  // running session with no input.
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
  // The first frame is handed over on the first drain, before any time passes.
  loop().drain();
  ASSERT_NE(session->latestFrame(), nullptr);
  EXPECT_EQ(session->latestFrame()->width(), 640);
  EXPECT_EQ(session->latestFrame()->height(), 480);
  EXPECT_EQ(session->frameCount(), 1u);
  // Sky above, street below: the picture is not one flat colour.
  const auto& frame = *session->latestFrame();
  EXPECT_NE(frame.pixel(10, 10), frame.pixel(10, 470));

  // At 10 frames a second, one second adds ten frames: 1 + 10 = 11.
  advance(1.0);
  EXPECT_EQ(session->frameCount(), 11u);
  session->stopRunning();
  // After stopping, no frames arrive, the last frame stays, and no timer is left pending in the
  // loop.
  advance(1.0);
  EXPECT_EQ(session->frameCount(), 11u);
  EXPECT_NE(session->latestFrame(), nullptr);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST(SyntheticPanorama, PansWithTheHeadingAndTiltsWithThePitch) {
  const platform::SyntheticPanorama panorama(640, 480);
  const VideoFrame north = panorama.view(0.0, 0.0);
  // Heading 0 and pitch 0 reproduce the flat scene.
  EXPECT_EQ(north.pixel(320, 100), platform::syntheticScene(640, 480).pixel(320, 100));
  // Turned right by 6 degrees: what stood 60 pixels right of a point now stands at it.
  const VideoFrame turned = panorama.view(6.0, 0.0);
  const VideoFrame tilted = panorama.view(0.0, 0.1);  // looking up: the scene 69 pixels lower
  int differs = 0;
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 580; x += 11) {
      // x stops below 580 so that x + 60 stays inside the 640 columns.
      EXPECT_EQ(turned.pixel(x, y), north.pixel(x + 60, y)) << x << ", " << y;
      differs += turned.pixel(x, y) != north.pixel(x, y) ? 1 : 0;
    }
    for (int x = 0; x < 640 && y + 69 < 480; x += 13) {
      // Looking up moves the scene down: the row 69 pixels lower in the tilted view matches the
      // original row.
      EXPECT_EQ(tilted.pixel(x, y + 69), north.pixel(x, y)) << x << ", " << y;
    }
  }
  // Requires that the view actually changes with the heading, so the shift check cannot pass on a
  // uniform scene.
  EXPECT_GT(differs, 0);
  // All round, across north, and unharmed by headings and pitches out of range.
  for (double heading : {360.0, -360.0, 720.0}) {
    const VideoFrame again = panorama.view(heading, 0.0);
    EXPECT_EQ(again.pixel(10, 200), north.pixel(10, 200)) << heading;
    EXPECT_EQ(again.pixel(630, 300), north.pixel(630, 300)) << heading;
  }
  const VideoFrame acrossNorth = panorama.view(358.0, 0.0);
  // 358 is 2 degrees left of north, so the view moves right by 20 pixels: x 320 in the north view
  // appears at 340.
  EXPECT_EQ(acrossNorth.pixel(340, 250), north.pixel(320, 250));
  // NaN and a huge value still give a full frame 640 pixels wide.
  for (double odd : {std::nan(""), 1e300}) {
    EXPECT_EQ(panorama.view(odd, odd).width(), 640);
  }
  // Magnified by 4/3: 6 degrees are 80 pixels, 0.1 radian 92; the horizon keeps its row.
  const platform::SyntheticPanorama large(640, 480, 4.0 / 3.0);
  const VideoFrame largeNorth = large.view(0.0, 0.0);
  const VideoFrame largeTurned = large.view(6.0, 0.0);
  const VideoFrame largeTilted = large.view(0.0, 0.1);
  for (int y = 0; y < 480; y += 7) {
    // 60 × 4/3 = 80, so x stops below 560 to keep x + 80 inside the 640 columns.
    for (int x = 0; x < 560; x += 11) EXPECT_EQ(largeTurned.pixel(x, y), largeNorth.pixel(x + 80, y)) << x << ", " << y;
    for (int x = 0; x < 640 && y + 92 < 480; x += 13) {
      EXPECT_EQ(largeTilted.pixel(x, y + 92), largeNorth.pixel(x, y)) << x << ", " << y;
    }
  }
  // Row 290 shows the same ground in both views, while row 286 of the magnified view differs from
  // that ground.
  EXPECT_EQ(largeNorth.pixel(100, 290), north.pixel(100, 290));  // the ground just below the horizon
  EXPECT_NE(largeNorth.pixel(100, 286), north.pixel(100, 290));
}

TEST_F(SyntheticCameraTest, TheGeneratedSceneFollowsTheDevicesHeading) {
  SyntheticCamera::Options options;
  options.device = std::make_shared<platform::Device>();
  // Gravity points straight down the device's y axis; the frames are then expected to match the
  // pitch-0 panorama view.
  options.device->updateAcceleration({0.0, -1.0, 0.0});
  auto session = runningSession(SyntheticCamera::create(options));
  loop().drain();
  ASSERT_NE(session->latestFrame(), nullptr);
  const auto before = session->latestFrame();
  advance(0.1);
  // The pointer is the same: with the heading unchanged, no new frame is handed over.
  EXPECT_EQ(session->latestFrame(), before);  // nothing turned: the same picture
  // Turning to 90 degrees makes the next frame match the view for heading 90.
  options.device->updateHeading(platform::Heading{90.0});
  advance(0.1);
  const platform::SyntheticPanorama panorama(640, 480);
  const VideoFrame east = panorama.view(90.0, 0.0);
  EXPECT_EQ(session->latestFrame()->pixel(200, 150), east.pixel(200, 150));
  EXPECT_EQ(session->latestFrame()->pixel(500, 400), east.pixel(500, 400));
  session->stopRunning();
}

// The device turned by hand reads back, held the same way, the tilt it was
// given, in each orientation; held another way it reads something else.
TEST(DevicePitch, ReadsBackTheTiltOfTheHandHeldDeviceHeldEachWay) {
  using platform::DeviceOrientation;
  const DeviceOrientation ways[] = {DeviceOrientation::portrait, DeviceOrientation::portraitUpsideDown,
                                    DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight};
  auto device = std::make_shared<platform::Device>();
  platform::DeviceControls controls(device);
  // For each way of holding, DeviceControls sets the tilt. devicePitch of the resulting gravity,
  // converted from radians to degrees, must give the tilt back within 1e-9.
  for (const auto held : ways) {
    controls.setOrientation(held);
    for (const double tilt : {-60.0, -10.0, 0.0, 25.0}) {
      controls.setTilt(tilt);
      const auto& gravity = device->accelerometerData()->acceleration;
      EXPECT_NEAR(platform::devicePitch(gravity, held) * 180.0 / M_PI, tilt, 1e-9) << static_cast<int>(held);
      for (const auto other : ways) {
        if (other != held) {
          // The same gravity, read as if the device were held another way, must miss by more than
          // 20 degrees, so the orientation really selects the axes.
          EXPECT_GT(std::fabs(platform::devicePitch(gravity, other) * 180.0 / M_PI - tilt), 20.0);
        }
      }
    }
  }
  // Flat or unknown: a quarter turn.
  EXPECT_NEAR(platform::devicePitch({0.0, -1.0, 0.0}, DeviceOrientation::faceUp), M_PI / 2.0, 1e-12);
}

TEST_F(SyntheticCameraTest, ShowsAPictureFileAndFailsToOpenWithoutIt) {
  const auto folder = capture_test::freshFolder("synthetic");
  const auto picture = capture_test::halves(40, 20, VideoFrame::rgb(200, 10, 10), VideoFrame::rgb(10, 10, 200));
  // A 40 × 20 PNG with a red left half and a blue right half.
  capture_test::writePng(folder / "street.png", picture);

  SyntheticCamera::Options options;
  options.picture = folder / "street.png";
  auto session = runningSession(SyntheticCamera::create(options));
  loop().drain();
  ASSERT_NE(session->latestFrame(), nullptr);
  // The picture is delivered as it is, matching pixel for pixel at these points.
  EXPECT_EQ(session->latestFrame()->pixel(5, 5), VideoFrame::rgb(200, 10, 10));
  EXPECT_EQ(session->latestFrame()->pixel(35, 15), VideoFrame::rgb(10, 10, 200));

  options.picture = folder / "missing.png";
  // A missing picture fails when the input is created, with the "capture" domain.
  auto missing = CaptureDeviceInput::create(SyntheticCamera::create(options));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().domain, "capture");
}

TEST(PictureFile, ReadsPngAndJpegAndRefusesOtherFiles) {
  const auto folder = capture_test::freshFolder("pictures");
  const auto picture = capture_test::halves(32, 16, VideoFrame::rgb(250, 250, 0), VideoFrame::rgb(0, 120, 0));
  capture_test::writeFile(folder / "photo.jpg", capture_test::encodeJpeg(picture));
  // Written with alpha 128; loading lays it over black, giving about 250 × 128 / 255 ≈ 125 in the
  // red and green channels.
  capture_test::writePng(folder / "half-clear.png", picture, 128);
  capture_test::writeFile(folder / "notes.png", {'h', 'e', 'l', 'l', 'o'});
  capture_test::writeFile(folder / "empty.png", {});

  auto jpeg = platform::loadPictureFile(folder / "photo.jpg");
  ASSERT_TRUE(jpeg) << jpeg.error().description();
  // x 24 lies in the green right half; green 120 within 6 allows for JPEG loss.
  EXPECT_NEAR(VideoFrame::green(jpeg.value().pixel(24, 8)), 120, 6);

  // Half-transparent pixels laid over black.
  auto png = platform::loadPictureFile(folder / "half-clear.png");
  ASSERT_TRUE(png) << png.error().description();
  EXPECT_EQ(png.value().pixel(0, 0), VideoFrame::rgb(125, 125, 0));

  for (const char* name : {"notes.png", "empty.png", "absent.png"})
    EXPECT_FALSE(platform::loadPictureFile(folder / name)) << name;
  // A folder is refused as well.
  EXPECT_FALSE(platform::loadPictureFile(folder));
}

}  // namespace
