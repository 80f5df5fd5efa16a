/*
 * Tests IioAccelerometer against fake industrial-I/O trees written into the test output folder.
 * find picks the accelerometer device in a tree, and read turns raw counts times scale into
 * gravity's direction in units of g on the device's axes, applying a mount matrix when one can be
 * parsed. A real-time test then feeds samples through AccelerometerFeed into the device and checks
 * the pitch ARTrackingManager computes. Each FakeIioTree owns its folder and wipes it both when
 * built and when destroyed, so runs don't see each other's files.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "ar/ARTrackingManager.h"
#include "platform/sensors/AccelerometerFeed.h"
#include "platform/sensors/IioAccelerometer.h"
#include "platform/sensors/LocationManager.h"
#include "platform/sensors/MotionManager.h"
#include "tests/support/RealTimeLoop.h"
#include "tests/support/TestOutput.h"

namespace {

namespace fs = std::filesystem;
using platform::IioAccelerometer;

// Forces are written in multiples of this value so that reading them back divided by gravity gives
// whole units.
constexpr double kG = IioAccelerometer::kStandardGravity;

// A fake industrial-I/O tree in a fresh folder of the test's own.
class FakeIioTree {
 public:
  explicit FakeIioTree(const std::string& name) : root_(testing_support::testOutputFolder() / ("iio-" + name)) {
    // Removing first means leftovers from an earlier run that did not clean up don't count.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~FakeIioTree() { fs::remove_all(root_); }
  // Writes `value` to `<root>/<device>/<file>`.
  void write(const std::string& device, const std::string& file, const std::string& value) const {
    fs::create_directories(root_ / device);
    std::ofstream(root_ / device / file) << value << "\n";
  }
  // An accelerometer whose raw counts are the force (m/s²) times 1000.
  void accelerometer(const std::string& device, double x, double y, double z) const {
    // Each force becomes whole counts at a scale of 0.001, so rounding costs under 0.0005 m/s² per
    // axis, well inside the tests' 1e-3 tolerance.
    write(device, "in_accel_x_raw", std::to_string(std::lround(x * 1000)));
    write(device, "in_accel_y_raw", std::to_string(std::lround(y * 1000)));
    write(device, "in_accel_z_raw", std::to_string(std::lround(z * 1000)));
    write(device, "in_accel_scale", "0.001");
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(IioAccelerometer, FindsTheFirstDeviceWithThreeAxesAndAScale) {
  FakeIioTree tree("find");
  // Both a missing root and an empty one give no sensor.
  EXPECT_FALSE(IioAccelerometer::find(tree.root() / "missing"));
  EXPECT_FALSE(IioAccelerometer::find(tree.root()));
  tree.write("iio:device0", "in_illuminance_raw", "12");  // a light sensor
  tree.write("iio:device1", "in_accel_x_raw", "0");       // no y, z or scale
  // Written before iio:device2 on purpose: as text "iio:device10" sorts first, so picking device2
  // shows devices are ordered by number.
  tree.accelerometer("iio:device10", 0, kG, 0);
  tree.accelerometer("iio:device2", 0, kG, 0);
  tree.accelerometer("trigger0", 0, kG, 0);  // not a device
  const auto found = IioAccelerometer::find(tree.root());
  ASSERT_TRUE(found);
  // device0 has no accelerometer files and device1 lacks the y and z axes and a scale, so device2
  // is the first complete one.
  EXPECT_EQ(found->folder().filename(), "iio:device2");
}

// The kernel reports the force holding the device up, so read negates it and divides by gravity:
// upright, y = +g becomes y = -1.
TEST(IioAccelerometer, TurnsTheKernelsHoldingForceIntoGravityOnTheDevicesAxes) {
  struct Case {
    const char* name;
    double x, y, z;              // m/s² as the kernel reports them
    const char* mountMatrix;     // none when null
    double wantX, wantY, wantZ;  // units of gravity, gravity's direction
  };
  // In the quarter-turn case the matrix rows applied to (g, 0, 0) give (0, -g, 0), which read
  // reports as (0, 1, 0); the one-row matrix cannot be parsed, so the axes are used as they stand.
  const Case cases[] = {
      {"upright in portrait", 0, kG, 0, nullptr, 0, -1, 0},
      {"flat on its back", 0, 0, kG, nullptr, 0, 0, -1},
      {"on its left edge", kG, 0, 0, nullptr, -1, 0, 0},
      {"sensor mounted turned a quarter", kG, 0, 0, "0, 1, 0; -1, 0, 0; 0, 0, 1", 0, 1, 0},
      {"a mount matrix that cannot be read is left alone", 0, kG, 0, "1, 0, 0", 0, -1, 0},
  };
  for (const auto& c : cases) {
    FakeIioTree tree("axes");
    tree.accelerometer("iio:device0", c.x, c.y, c.z);
    if (c.mountMatrix) tree.write("iio:device0", "in_accel_mount_matrix", c.mountMatrix);
    const auto sample = IioAccelerometer::find(tree.root())->read();
    ASSERT_TRUE(sample) << c.name;
    EXPECT_NEAR(sample->x, c.wantX, 1e-3) << c.name;
    EXPECT_NEAR(sample->y, c.wantY, 1e-3) << c.name;
    EXPECT_NEAR(sample->z, c.wantZ, 1e-3) << c.name;
  }
}

// A scale per axis replaces the single in_accel_scale: 500 × 0.0196133 = 9.80665 m/s² along y,
// which read reports as -1.
TEST(IioAccelerometer, ReadsAScalePerAxisAndGivesNoSampleForAFileThatHoldsNoNumber) {
  FakeIioTree tree("scales");
  tree.write("iio:device0", "in_accel_x_raw", "0");
  tree.write("iio:device0", "in_accel_y_raw", "500");
  tree.write("iio:device0", "in_accel_z_raw", "0");
  for (const char* axis : {"x", "y", "z"})
    tree.write("iio:device0", std::string("in_accel_") + axis + "_scale", "0.0196133");
  const auto sensor = IioAccelerometer::find(tree.root());
  ASSERT_TRUE(sensor);
  EXPECT_NEAR(sensor->read()->y, -1.0, 1e-4);
  // Files are read again on every read, so contents that hold no number, or a device folder that
  // has gone, give no sample from a sensor found earlier.
  tree.write("iio:device0", "in_accel_y_raw", "gone");
  EXPECT_FALSE(sensor->read());
  fs::remove_all(tree.root() / "iio:device0");
  EXPECT_FALSE(sensor->read());
}

// The accelerometer polled on its own thread, its samples handed to the
// device on the main loop and read by the tracker as the AR view does.
class IioPitchTest : public testing_support::RealTimeLoopTest {};

TEST_F(IioPitchTest, GivesTheTrackerThePitchOfUprightFlatAndTiltedDevices) {
  struct Case {
    const char* name;
    double tiltDegrees;  // camera raised above the horizon
  };
  const Case cases[] = {{"upright", 0}, {"nearly flat on its back", -80}, {"tilted up", 30}, {"tilted down", -45}};
  for (const auto& c : cases) {
    // For 30°, the force written is (0, 0.866g, -0.5g), read gives (0, -0.866, 0.5), and the pitch
    // expected is 0.5236 rad.
    const double tilt = c.tiltDegrees * std::numbers::pi / 180.0;
    FakeIioTree tree("pitch");
    // The holding force: up along the device's y when upright, out of its back as the camera rises.
    tree.accelerometer("iio:device0", 0, kG * std::cos(tilt), -kG * std::sin(tilt));
    auto device = std::make_shared<platform::Device>();
    auto sensor = IioAccelerometer::find(tree.root());
    ASSERT_TRUE(sensor) << c.name;
    // The lambda captures a copy of the found sensor, so the feed's thread never touches the
    // optional it came from.
    platform::AccelerometerFeed feed([s = *sensor] { return s.read(); }, device, 0.005);
    auto tracker = ar::ARTrackingManager::create(std::make_shared<platform::LocationManager>(device),
                                                 std::make_shared<platform::MotionManager>(device));
    tracker->startTracking(false);
    feed.setRunning(true);
    // The feed is stopped only after the first sample has reached the device on the main loop, so
    // the device keeps that sample for the tracker.
    ASSERT_TRUE(runMainLoopUntil([&] { return device->accelerometerData().has_value(); })) << c.name;
    feed.setRunning(false);
    double pitch = 0.0;
    // Only the last of the 400 calls is checked against the tilt.
    for (int frame = 0; frame < 400; ++frame) pitch = tracker->calculatePitch();
    EXPECT_NEAR(pitch, tilt, 1e-3) << c.name;
    tracker->stopTracking();
  }
}

}  // namespace
