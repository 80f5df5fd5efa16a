/*
 * Checks that MotionManager exposes the device's latest accelerometer sample only after it is
 * started, and freezes that sample once stopped.
 */
#include <gtest/gtest.h>

#include "platform/sensors/MotionManager.h"
#include "tests/sensors/SensorsFixture.h"

namespace {

using platform::Acceleration;
using sensors_test::SensorsTest;

TEST_F(SensorsTest, AccelerometerGivesTheLatestSampleOnlyOnceStarted) {
  platform::MotionManager motion(device);
  EXPECT_FALSE(motion.accelerometerData().has_value());
  script->acceleration(1, {0, -1, 0});
  advance(1);
  EXPECT_FALSE(motion.accelerometerData().has_value()) << "not started";

  // A sample that arrived before starting is available at once when updates start, without running
  // the loop.
  motion.startAccelerometerUpdates();
  ASSERT_TRUE(motion.accelerometerData().has_value());
  EXPECT_EQ(motion.accelerometerData()->acceleration, (Acceleration{0, -1, 0}));
  script->acceleration(1, {0.5, -0.5, 0.25});
  advance(1);
  EXPECT_EQ(motion.accelerometerData()->acceleration, (Acceleration{0.5, -0.5, 0.25}));
  EXPECT_EQ(motion.accelerometerData()->timestamp, now());

  motion.stopAccelerometerUpdates();
  script->acceleration(1, {1, 0, 0});
  advance(1);
  EXPECT_EQ(motion.accelerometerData()->acceleration, (Acceleration{0.5, -0.5, 0.25})) << "the last sample stays";
}

}  // namespace
