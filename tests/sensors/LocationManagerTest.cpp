/*
 * Tests LocationManager on the shared sensors fixture: the script schedules fixes and headings at
 * given times, advance runs the loop up to a time, and the recording delegate keeps each delivered
 * batch and heading. The tests cover the distance and heading filters, gating by stopping, by
 * location services and by authorisation, and authorisation requests. They also cover how starting
 * delivers the current state through the loop, how the delegate is held, and a manager destroyed
 * while a fix is being delivered.
 */
#include <gtest/gtest.h>

#include "tests/sensors/SensorsFixture.h"

namespace {

using platform::AuthorizationStatus;
using platform::ScriptedFix;
using sensors_test::SensorsTest;

// A fix `metres` north of (0, 0): one degree of latitude there is 110574 m.
ScriptedFix north(double metres) {
  // Only latitude changes, so the distance between two of these fixes is the difference of their
  // metres.
  return ScriptedFix{{metres / 110574.0, 0.0}};
}

TEST_F(SensorsTest, DistanceFilterHoldsBackFixesCloserThanItToTheLastDelivered) {
  manager->setDistanceFilter(25.0);
  manager->startUpdatingLocation();
  // 10 m and 20 m stay within 25 m of the first; 30 m is delivered; 50 m is
  // 20 m from that one and held back; 56 m is 26 m from it.
  const double metres[] = {0, 10, 20, 30, 50, 56};
  for (int i = 0; i < 6; ++i) script->fix(i, north(metres[i]));
  advance(10);
  // Measuring from the last delivered fix rather than the last scripted one is what lets 56 m
  // through, though it is only 6 m past 50 m.
  ASSERT_EQ(delegate->batches.size(), 3u);
  EXPECT_NEAR(delegate->batches[0][0]->coordinate().latitude * 110574.0, 0, 1e-6);
  EXPECT_NEAR(delegate->batches[1][0]->coordinate().latitude * 110574.0, 30, 1e-6);
  EXPECT_NEAR(delegate->batches[2][0]->coordinate().latitude * 110574.0, 56, 1e-6);
}

TEST_F(SensorsTest, WithoutDistanceFilterEveryFixOfEveryBatchArrives) {
  manager->startUpdatingLocation();
  // Three fixes in one batch at the same time, two of them identical, all arrive together as one
  // batch.
  script->fixes(1, {north(0), north(0), north(1)});
  script->fix(2, north(1));
  advance(3);
  ASSERT_EQ(delegate->batches.size(), 2u);
  EXPECT_EQ(delegate->batches[0].size(), 3u);
  EXPECT_EQ(delegate->batches[1].size(), 1u);
}

TEST_F(SensorsTest, HeadingFilterCountsTheTurnTheShortWayRound) {
  // Turns are taken modulo 360: 359.4 is 1.1° from 0.5 and is delivered, and 1.0 is 1.6° from
  // 359.4.
  manager->startUpdatingHeading();  // default filter: 1 degree
  const double played[] = {0.5, 359.8, 359.4, 359.9, 1.0, 1.0};
  for (int i = 0; i < 6; ++i) script->heading(i, played[i]);
  advance(10);
  // 359.8 is 0.7° from 0.5 and 359.9 is 0.5° from 359.4: held back; the
  // repeated 1.0 is no turn at all.
  EXPECT_EQ(delegate->headings, (std::vector<double>{0.5, 359.4, 1.0}));
}

TEST_F(SensorsTest, NothingArrivesWhileStoppedOrWithoutServicesOrAuthorisation) {
  script->fix(1, north(0));
  script->heading(1, 90);
  advance(2);
  EXPECT_TRUE(delegate->batches.empty());
  EXPECT_TRUE(delegate->headings.empty());

  manager->startUpdatingLocation();
  // Starting delivers the current position on the next loop run; clearing it leaves only fixes
  // that arrive while services are off or authorisation is denied.
  advance(0);
  delegate->batches.clear();
  device->setLocationServicesEnabled(false);
  script->fix(1, north(100));
  advance(2);
  device->setLocationServicesEnabled(true);
  device->setAuthorizationStatus(AuthorizationStatus::denied);
  script->fix(1, north(200));
  advance(2);
  EXPECT_TRUE(delegate->batches.empty());

  manager->stopUpdatingLocation();
  // Once stopped, restoring authorisation does not bring deliveries back.
  device->setAuthorizationStatus(AuthorizationStatus::authorizedAlways);
  script->fix(1, north(300));
  advance(2);
  EXPECT_TRUE(delegate->batches.empty());
}

TEST_F(SensorsTest, WhenInUseRequestAsksOnlyWhileNotDetermined) {
  device->setAuthorizationStatus(AuthorizationStatus::notDetermined);
  device->setAuthorizationAnswer(AuthorizationStatus::denied);
  manager->requestWhenInUseAuthorization();
  // While the status is notDetermined, the request takes the device's scripted answer at once.
  EXPECT_EQ(manager->authorizationStatus(), AuthorizationStatus::denied);
  device->setAuthorizationAnswer(AuthorizationStatus::authorizedWhenInUse);
  manager->requestWhenInUseAuthorization();
  // Once the status is settled, a later request asks nothing and the new answer is ignored.
  EXPECT_EQ(manager->authorizationStatus(), AuthorizationStatus::denied);
}

TEST_F(SensorsTest, StartingDeliversTheCurrentPositionFreshAndHeadingFromTheLoop) {
  script->fix(0, ScriptedFix{{51.5, -0.12}, 12.0, 8.0, 4.0, 0.0});
  script->heading(0, 45);
  // The fix is 60 s old when the manager starts, yet it arrives stamped with the current time.
  advance(60);
  manager->startUpdatingLocation();
  manager->startUpdatingHeading();
  // Delivery waits for the loop, so a delegate never hears from inside its own start call.
  EXPECT_TRUE(delegate->batches.empty()) << "not from inside the start call";
  advance(0);
  ASSERT_EQ(delegate->batches.size(), 1u);
  const auto& fix = *delegate->batches[0][0];
  EXPECT_EQ(fix.coordinate(), (platform::Coordinate{51.5, -0.12}));
  EXPECT_EQ(fix.altitude(), 12.0);
  EXPECT_EQ(fix.horizontalAccuracy(), 8.0);
  EXPECT_EQ(fix.verticalAccuracy(), 4.0);
  EXPECT_EQ(fix.timestamp(), now());
  EXPECT_EQ(delegate->headings, (std::vector<double>{45}));
}

TEST_F(SensorsTest, StopOrDestructionBeforeTheLoopRunsDeliversNothing) {
  script->fix(0, north(0));
  advance(0);
  manager->startUpdatingLocation();
  // Stopping or destroying the manager before the loop runs drops what starting had queued.
  manager->stopUpdatingLocation();
  advance(0);
  EXPECT_TRUE(delegate->batches.empty());
  manager->startUpdatingLocation();
  manager.reset();
  advance(0);
  EXPECT_TRUE(delegate->batches.empty());
}

TEST_F(SensorsTest, DelegateIsHeldWithoutOwnership) {
  std::weak_ptr<sensors_test::RecordingLocationDelegate> weak = delegate;
  manager->startUpdatingLocation();
  delegate.reset();
  // The manager keeps no strong reference, so dropping the test's pointer frees the delegate, and
  // delegate() then gives null.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(manager->delegate(), nullptr);
  script->fix(0, north(0));
  advance(1);

  // The fix that found no one is not kept: the next delegate hears only what
  // comes after it.
  const auto next = std::make_shared<sensors_test::RecordingLocationDelegate>();
  manager->setDelegate(next);
  advance(1);
  // A fix that arrived while no delegate was set is not replayed to the next one.
  EXPECT_TRUE(next->batches.empty());
  script->fix(0, north(100));
  advance(1);
  ASSERT_EQ(next->batches.size(), 1u);
  EXPECT_NEAR(next->batches[0][0]->coordinate().latitude * 110574.0, 100, 1e-6);
}

// A delegate that stops and drops its manager while hearing a fix: the
// other manager on the device still hears it, and nothing is called on the gone one.
TEST_F(SensorsTest, ManagerDestroyedDuringDeliveryIsNotCalledAgain) {
  // Owns a second manager on the same device and destroys it from within its first callback.
  struct Dropper : platform::LocationManagerDelegate {
    void locationManagerDidUpdateLocations(platform::LocationManager& /*manager*/,
                                           const std::vector<platform::LocationRef>& /*locations*/) override {
      ++calls;
      owned.reset();
    }
    std::unique_ptr<platform::LocationManager> owned;
    int calls = 0;
  };
  auto dropper = std::make_shared<Dropper>();
  dropper->owned = std::make_unique<platform::LocationManager>(device);
  dropper->owned->setDelegate(dropper);
  dropper->owned->startUpdatingLocation();
  manager->startUpdatingLocation();
  script->fix(1, north(0));
  script->fix(2, north(100));
  advance(3);
  // One call shows the destroyed manager heard nothing more, and two batches show that the
  // fixture's manager heard both fixes, including the one during which the other manager was
  // destroyed.
  EXPECT_EQ(dropper->calls, 1);
  EXPECT_EQ(delegate->batches.size(), 2u);
}

}  // namespace
