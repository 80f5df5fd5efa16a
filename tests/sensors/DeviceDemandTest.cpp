/*
 * Checks that the device's demand, the combined request of every manager on it, follows managers
 * starting, stopping and being destroyed, with the finest accuracy winning. It also checks that
 * GeoClueLocation maps metre accuracies onto the service's numbered levels.
 */
#include <gtest/gtest.h>

#include "platform/sensors/GeoClueLocation.h"
#include "platform/sensors/MotionManager.h"
#include "tests/sensors/SensorsFixture.h"

namespace {

using platform::DeviceDemand;
using sensors_test::SensorsTest;

TEST_F(SensorsTest, DemandFollowsTheManagersAndTheFinestAccuracyWins) {
  std::vector<DeviceDemand> heard;
  device->setDemandHandler([&](const DeviceDemand& demand) { heard.push_back(demand); });
  manager->setDesiredAccuracy(100.0);
  // A desired accuracy counts towards demand only while the manager is updating.
  EXPECT_TRUE(heard.empty());  // not updating yet
  manager->startUpdatingLocation();
  {
    platform::LocationManager finer(device);
    finer.setDesiredAccuracy(platform::LocationManager::kAccuracyBest);
    finer.startUpdatingLocation();
    finer.startUpdatingHeading();
    EXPECT_EQ(device->demand().locationAccuracy, platform::LocationManager::kAccuracyBest);
    EXPECT_TRUE(device->demand().heading);
  }  // a manager that goes wants nothing more
  // Once the finer manager is destroyed, the remaining manager's 100 m applies again and no one
  // wants headings.
  EXPECT_EQ(device->demand().locationAccuracy, 100.0);
  EXPECT_FALSE(device->demand().heading);
  {
    platform::MotionManager motion(device);
    motion.startAccelerometerUpdates();
    EXPECT_TRUE(device->demand().accelerometer);
    motion.stopAccelerometerUpdates();
    EXPECT_FALSE(device->demand().accelerometer);
  }
  manager->stopUpdatingLocation();
  // With every manager stopped or gone, demand equals a default-constructed DeviceDemand.
  EXPECT_EQ(device->demand(), DeviceDemand{});
  // The handler is called once for each real change of demand; a call that leaves demand as it was
  // adds no entry.
  EXPECT_EQ(heard.size(), 8u);  // one per change, none for a repeat
}

TEST(GeoClueLocation, DesiredAccuracyMapsToTheServicesLevels) {
  struct Case {
    double metres;
    unsigned level;
  };
  // From the table: 10 m or less, zero and negatives included, give 8; above 10 up to 100 give 6;
  // 1000 gives 5; 3000 gives 4; beyond 3000 gives 1.
  const Case cases[] = {{-1.0, 8}, {0.0, 8}, {10.0, 8}, {10.5, 6}, {100.0, 6}, {1000.0, 5}, {3000.0, 4}, {3001.0, 1}};
  for (const auto& c : cases) EXPECT_EQ(platform::GeoClueLocation::accuracyLevel(c.metres), c.level) << c.metres;
}

}  // namespace
