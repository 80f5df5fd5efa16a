/*
 * Exercises DeviceControls, which acts on the fixture's device the way a user at the keyboard
 * would. Turning changes the heading the managers report, stepping moves the reported position
 * along that heading, tilting is held within a limit, and key names map to actions. The fixture
 * tests build controls on the shared device and check what reaches the recording delegate.
 */
#include <gtest/gtest.h>

#include "platform/sensors/DeviceControls.h"
#include "tests/sensors/SensorsFixture.h"

namespace {

using Action = platform::DeviceControls::Action;
using sensors_test::SensorsTest;

// The expected list shows that each turn is 5 degrees and wraps at north: left from 0 gives 355,
// then two rights give 0 and then 5.
TEST_F(SensorsTest, TurningStepsTheHeadingRoundNorth) {
  platform::DeviceControls controls(device);
  manager->setHeadingFilter(platform::LocationManager::kHeadingFilterNone);
  manager->startUpdatingHeading();
  controls.perform(Action::turnLeft);
  controls.perform(Action::turnRight);
  controls.perform(Action::turnRight);
  EXPECT_EQ(delegate->headings, (std::vector<double>{355, 0, 5}));
}

TEST_F(SensorsTest, WalkingMovesAlongTheHeadingAndNeedsAPosition) {
  platform::DeviceControls controls(device);
  manager->startUpdatingLocation();
  controls.perform(Action::stepForward);
  // A step taken before any fix has no position to move from, so no batch is delivered.
  EXPECT_TRUE(delegate->batches.empty()) << "no position yet";

  script->fix(0, platform::ScriptedFix{{51.5, -0.12}, 7.0});
  script->heading(0, 90);
  // Running the loop delivers the scripted fix as batch 0, so batches 1 and 2 are the two steps.
  advance(0);
  controls.perform(Action::stepForward);
  controls.perform(Action::stepForward);
  ASSERT_EQ(delegate->batches.size(), 3u);
  const auto& start = *delegate->batches[0][0];
  const auto& end = *delegate->batches[2][0];
  EXPECT_NEAR(end.distanceFrom(start), 2 * platform::DeviceControls::kWalkStep, 0.1);
  // At heading 90 the walk is due east, so only longitude grows; altitude is carried over and the
  // timestamp is the fixture's current time.
  EXPECT_NEAR(end.coordinate().latitude, 51.5, 1e-9) << "due east";
  EXPECT_GT(end.coordinate().longitude, -0.12);
  EXPECT_EQ(end.altitude(), 7.0);
  EXPECT_EQ(end.timestamp(), now());
}

TEST_F(SensorsTest, TiltStopsShortOfLyingFlat) {
  platform::DeviceControls controls(device);
  // Forty tiltUp actions reach the limit and the tilt stays on it; eighty tiltDown actions cross
  // zero and stop at the negative limit.
  for (int i = 0; i < 40; ++i) controls.perform(Action::tiltUp);
  EXPECT_EQ(controls.tilt(), platform::DeviceControls::kMaximumTilt);
  for (int i = 0; i < 80; ++i) controls.perform(Action::tiltDown);
  EXPECT_EQ(controls.tilt(), -platform::DeviceControls::kMaximumTilt);
}

TEST(DeviceControls, KeysByName) {
  using platform::DeviceControls;
  // Names match exactly: "Left" is known, while "left" and the empty string give no action.
  EXPECT_EQ(DeviceControls::actionForKey("Left"), Action::turnLeft);
  EXPECT_EQ(DeviceControls::actionForKey("S"), Action::stepBack);
  EXPECT_EQ(DeviceControls::actionForKey("left"), std::nullopt);
  EXPECT_EQ(DeviceControls::actionForKey(""), std::nullopt);
}

}  // namespace
