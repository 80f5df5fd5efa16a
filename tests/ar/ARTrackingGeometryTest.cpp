/*
 * Tests the tracker's geometry on the shared TrackingTest fixture: the azimuth from the user's
 * location to a point, the heading taken from compass updates, and the pitch filter fed by
 * accelerometer samples in each device orientation. Readings reach the tracker directly through
 * its delegate callback, through the fixture's script played by advance, or through the device's
 * acceleration. Pitch cases each make a fresh tracker so its filter starts from zero.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/sensors/DeviceControls.h"
#include "tests/ar/TrackingFixture.h"

namespace {

using ar_test::TrackingTest;
using platform::DeviceOrientation;
using platform::Location;
constexpr double kPi = std::numbers::pi;

// Bearings with the fixed latitude scale 1.33975031663; the diagonal is
// 180 + atan2(-1, -1.33975031663) in degrees.
TEST_F(TrackingTest, AzimuthFromTheUser) {
  // With no user location the azimuth is 0 rather than any bearing.
  EXPECT_EQ(tracker->azimuthFromUserToLocation(*Location::make({1, 1})), 0.0) << "no user location";
  tracker->setUserLocation(Location::make({51.5, -0.12}));
  // Steps of 0.01 degrees from the user. North gives 360 rather than 0 and the same point gives
  // 180. For the diagonal, atan2(-1, -1.33975031663) is about -143.26 degrees, plus 180 gives
  // 36.74 rather than 45, because the latitude scale weights the two equal steps differently.
  const struct {
    const char* where;
    platform::Coordinate to;
    double degrees;
  } cases[] = {
      {"east", {51.5, -0.11}, 90},        {"south", {51.49, -0.12}, 180},
      {"west", {51.5, -0.13}, 270},       {"north", {51.51, -0.12}, 360},
      {"same point", {51.5, -0.12}, 180}, {"north-east", {51.51, -0.11}, 36.737944533852755},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(tracker->azimuthFromUserToLocation(*Location::make(c.to)), c.degrees, 1e-9) << c.where;
  }
}

// The sign is kept: 725 wraps to 5 and 360 to 0, but -1 stays -1.
TEST_F(TrackingTest, HeadingIsTheTrueHeadingModulo360KeepingItsSign) {
  const struct {
    double trueHeading;
    double heading;
  } cases[] = {{0, 0}, {359.5, 359.5}, {360, 0}, {725, 5}, {-1, -1}};
  for (const auto& c : cases) {
    tracker->locationManagerDidUpdateHeading(*locationManager, platform::Heading{c.trueHeading});
    EXPECT_EQ(tracker->heading(), c.heading) << c.trueHeading;
  }
  // Once tracking, headings also come through the location manager; the script delivers 90 at
  // second 1.
  tracker->startTracking(false);
  script->heading(1, 90);
  advance(1);
  EXPECT_EQ(tracker->heading(), 90) << "through the location manager";
}

TEST_F(TrackingTest, PitchWithoutASampleIsZeroAndLeavesTheFilterAlone) {
  tracker->startTracking(false);
  EXPECT_EQ(tracker->calculatePitch(), 0.0);
  EXPECT_EQ(tracker->pitch(), 0.0);
  EXPECT_EQ(tracker->pitchPrevious(), 0.0);
  EXPECT_EQ(tracker->lastAcceleration(), platform::Acceleration{});

  // A filter that has run, then a motion manager with no sample to give:
  // the device's accelerometer has gone.
  device->updateAcceleration({0, -0.6, -0.8});
  // One run with a tilted sample leaves the filter state non-zero, so the checks below can show
  // that a missing sample leaves it untouched.
  tracker->calculatePitch();
  const double pitchBefore = tracker->pitchPrevious();
  const platform::Acceleration filterBefore = tracker->lastAcceleration();
  ASSERT_NE(pitchBefore, 0.0);
  // Once the sample is cleared the motion manager has none to give, so calculatePitch returns 0
  // and keeps the previous pitch and the filtered acceleration.
  device->clearAcceleration();
  ASSERT_FALSE(motionManager->accelerometerData());
  EXPECT_EQ(tracker->calculatePitch(), 0.0);
  EXPECT_EQ(tracker->pitchPrevious(), pitchBefore);
  EXPECT_EQ(tracker->lastAcceleration(), filterBefore);
}

// Each call low-passes the sample (5 % new) and moves halfway from the
// previous pitch towards angle + π/2, the angle taken by orientation.
TEST_F(TrackingTest, PitchFilterByOrientation) {
  const struct {
    platform::DeviceOrientation orientation;
    platform::Acceleration sample;
    double angle;
  } cases[] = {
      {DeviceOrientation::portrait, {0, -1, 0}, -kPi / 2},                 // upright
      {DeviceOrientation::portrait, {0, -0.6, -0.8}, -2.498091544796509},  // tilted back: atan2(-0.6, -0.8)
      {DeviceOrientation::portraitUpsideDown, {0, 1, 0}, -kPi / 2},
      {DeviceOrientation::landscapeLeft, {-1, 0, 0}, -kPi / 2},
      {DeviceOrientation::landscapeRight, {1, 0, 0}, -kPi / 2},
      {DeviceOrientation::unknown, {0, -1, 0}, 0},  // unknown orientations give no angle
      {DeviceOrientation::faceUp, {0, -1, 0}, 0},
  };
  for (const auto& c : cases) {
    auto fresh = ar::ARTrackingManager::create(locationManager, motionManager);
    fresh->setOrientation(c.orientation);
    fresh->startTracking(false);
    device->updateAcceleration(c.sample);
    // The pitch starts at 0 and moves halfway to angle + π/2. For the tilted-back case that is
    // -2.498 + 1.571 = -0.927, so the first call gives -0.464; for upright portrait the target is
    // 0 and every step stays 0.
    const double first = (c.angle + kPi / 2) * 0.5;
    EXPECT_NEAR(fresh->calculatePitch(), first, 1e-12) << static_cast<int>(c.orientation);
    // The filtered acceleration starts at zero, so one 5 % step leaves 0.05 × the sample, -0.03
    // for y = -0.6.
    EXPECT_NEAR(fresh->lastAcceleration().y, c.sample.y * 0.05, 1e-12);
    // pitch() takes a further step, halfway from the first value to the target: -0.695 in the
    // tilted case.
    EXPECT_NEAR(fresh->pitch(), (c.angle + kPi / 2 + first) * 0.5, 1e-12) << static_cast<int>(c.orientation);
    // Starting from zero, the filtered vector only grows along the sample's direction, so its
    // angle stays fixed and 200 more halvings bring the pitch within 1e-9 of the target.
    for (int i = 0; i < 200; ++i) fresh->calculatePitch();
    EXPECT_NEAR(fresh->pitchPrevious(), c.angle + kPi / 2, 1e-9) << static_cast<int>(c.orientation);
  }
}

// The hand controls and the tracker agree: a device tilted up by 20° in any
// orientation settles at a pitch of 20° once the tracker knows the orientation.
TEST_F(TrackingTest, TiltByTheControlsReadsAsThatPitch) {
  // Four tiltUp actions are to give the device 20° of tilt; each tracker is told the same
  // orientation and runs 400 filter steps before reading its pitch.
  for (const auto orientation : {DeviceOrientation::portrait, DeviceOrientation::portraitUpsideDown,
                                 DeviceOrientation::landscapeLeft, DeviceOrientation::landscapeRight}) {
    platform::DeviceControls controls(device);
    controls.setOrientation(orientation);
    for (int i = 0; i < 4; ++i) controls.perform(platform::DeviceControls::Action::tiltUp);
    auto fresh = ar::ARTrackingManager::create(locationManager, motionManager);
    fresh->setOrientation(orientation);
    fresh->startTracking(false);
    for (int i = 0; i < 400; ++i) fresh->calculatePitch();
    EXPECT_NEAR(fresh->pitch(), 20.0 * kPi / 180.0, 1e-6) << static_cast<int>(orientation);
  }
}

}  // namespace
