/*
 * Tests ARTrackingManager's location side on the TrackingTest fixture. Its manual clock and script
 * deliver fixes, headings and samples at set seconds as advance runs, and a recording delegate
 * notes each report with its time. Covered: the location manager's setup, starting and stopping
 * the sensors, the five-second search reports, the throttled user-location reports, reloads past
 * the reload filter, which fixes are accepted, altitude, the debug location, and what stopping or
 * destroying the tracker leaves behind.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Console.h"
#include "platform/core/Timer.h"
#include "tests/ar/TrackingFixture.h"

namespace {

using ar_test::TrackingEvent;
using ar_test::TrackingTest;
using platform::Location;

// Reload after 75 m and user updates after 25 m; the 25 m filter goes to the location manager
// together with best accuracy and a 1 degree heading filter.
TEST_F(TrackingTest, SetUpConfiguresItsLocationManager) {
  EXPECT_EQ(tracker->reloadDistanceFilter(), 75.0);
  EXPECT_EQ(tracker->userDistanceFilter(), 25.0);
  EXPECT_EQ(locationManager->distanceFilter(), 25.0);
  EXPECT_EQ(locationManager->desiredAccuracy(), platform::LocationManager::kAccuracyBest);
  EXPECT_EQ(locationManager->headingFilter(), 1.0);
  EXPECT_EQ(locationManager->delegate(), tracker);
  EXPECT_EQ(tracker->orientation(), platform::DeviceOrientation::portrait);
  EXPECT_FALSE(tracker->tracking());
  EXPECT_FALSE(tracker->altitudeSensitive());

  // Both setters pass through to the location manager, and an orientation outside the named values
  // is stored as it stands.
  tracker->setUserDistanceFilter(40.0);
  tracker->setOrientation(platform::DeviceOrientation::landscapeLeft);
  EXPECT_EQ(locationManager->distanceFilter(), 40.0);
  EXPECT_EQ(locationManager->headingOrientation(), platform::DeviceOrientation::landscapeLeft);
  tracker->setOrientation(static_cast<platform::DeviceOrientation>(7));  // no named value
  EXPECT_EQ(static_cast<int>(tracker->orientation()), 7);
}

TEST_F(TrackingTest, StartAsksForAuthorisationOnlyWhenNotDeterminedAndStartsEverySensor) {
  // After the first start the status is when-in-use, so the request was made and granted. Once the
  // status is denied, a later start leaves it denied and tracks anyway.
  tracker->startTracking(false);
  EXPECT_EQ(device->authorizationStatus(), platform::AuthorizationStatus::authorizedWhenInUse);
  EXPECT_TRUE(tracker->tracking());
  EXPECT_TRUE(motionManager->accelerometerActive());
  EXPECT_TRUE(locationManager->updatingHeading());
  EXPECT_TRUE(locationManager->updatingLocation());
  EXPECT_TRUE(delegate->events.empty()) << "no failure report without the flag";

  tracker->stopTracking();
  device->setAuthorizationStatus(platform::AuthorizationStatus::denied);
  tracker->startTracking(true);
  EXPECT_EQ(device->authorizationStatus(), platform::AuthorizationStatus::denied);
  EXPECT_TRUE(tracker->tracking()) << "starting goes on whatever the authorisation";
}

TEST_F(TrackingTest, SearchReportsEveryFiveSecondsEndingWithTheFirstFix) {
  tracker->startTracking(true);
  script->fix(12, north(0, 40));  // too old: the search goes on
  script->fix(17, north(50));
  advance(60);
  std::vector<double> times, seconds;
  for (const auto& e : delegate->of(TrackingEvent::Kind::failure)) {
    times.push_back(e.at);
    seconds.push_back(e.seconds);
  }
  // Reports at 0, 5, 10 and 15 s carry the seconds since the start; the accepted fix at 17 s stops
  // the timer before the report due at 20.
  EXPECT_EQ(times, (std::vector<double>{0, 5, 10, 15}));
  EXPECT_EQ(seconds, (std::vector<double>{0, 5, 10, 15}));
  EXPECT_EQ(tracker->locationSearchTimer(), nullptr);
  EXPECT_EQ(tracker->locationSearchStartTime(), platform::ManualClock::kDefaultEpoch) << "the start time stays";
}

TEST_F(TrackingTest, AFixEndsTheSearchForGoodEvenWhenFixesStayAway) {
  tracker->startTracking(true);
  // After the fix at 1 s the search never resumes, even though no fix arrives for two minutes, so
  // only the report at 0 s is heard.
  script->fix(1, north(0));
  advance(120);
  EXPECT_EQ(delegate->of(TrackingEvent::Kind::failure).size(), 1u);
}

TEST_F(TrackingTest, StartingAgainRestartsTheSearchAndStartingWithoutTheFlagCancelsIt) {
  tracker->startTracking(true);
  advance(7);
  // Starting again at 7 s resets the start time, so reports begin again at 0 elapsed: (7, 0), then
  // (12, 5).
  tracker->startTracking(true);
  EXPECT_EQ(tracker->locationSearchStartTime(), now());
  advance(5);
  std::vector<std::pair<double, double>> heard;
  for (const auto& e : delegate->of(TrackingEvent::Kind::failure)) heard.emplace_back(e.at, e.seconds);
  EXPECT_EQ(heard, (std::vector<std::pair<double, double>>{{0, 0}, {5, 5}, {7, 0}, {12, 5}}));

  // A start without the flag cancels the running search, so nothing more comes in the next 30 s.
  tracker->startTracking(false);
  advance(30);
  EXPECT_EQ(delegate->of(TrackingEvent::Kind::failure).size(), 4u);
}

TEST_F(TrackingTest, ReportsTheFirstFixAtOnceThenAtMostEveryFiveSecondsWithTheNewest) {
  tracker->startTracking(false);
  // A at 1 s is reported at once. B at 2 s sets a 5 s timer instead, and C at 3 s replaces the
  // location that timer will carry, so the second report comes at 7 s with C and B is never
  // reported.
  script->fix(1, north(0));    // A
  script->fix(2, north(100));  // B
  script->fix(3, north(200));  // C
  advance(20);
  const auto reports = delegate->of(TrackingEvent::Kind::userLocation);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].at, 1);
  EXPECT_NEAR(reports[0].location->coordinate().latitude * 110574.0, 0, 1e-6);
  EXPECT_EQ(reports[1].at, 7) << "5 s after B";
  EXPECT_NEAR(reports[1].location->coordinate().latitude * 110574.0, 200, 1e-6) << "carrying C";
  EXPECT_EQ(tracker->reportLocationTimer(), nullptr);
  EXPECT_EQ(tracker->reportLocationDate(), platform::ManualClock::kDefaultEpoch + 7);

  // A fix right after a report is held by the timer rather than reported at once.
  script->fix(1, north(300));
  advance(1);
  EXPECT_NE(tracker->reportLocationTimer(), nullptr) << "the first fix after a report waits";
}

TEST_F(TrackingTest, ReloadOnlyBeyondTheFilterAndTheReloadLocationMovesFirst) {
  tracker->startTracking(false);
  const auto a = Location::make({0, 0}, 0, 5, 5, now());
  const auto b = Location::make({0.001, 0}, 0, 5, 5, now());
  const double metres = b->distanceFrom(*a);
  tracker->setReloadDistanceFilter(metres);
  deliver(a);
  // a's report sets the reload location to a. b is reported after the 5 s wait but lies exactly
  // the filter distance away.
  deliver(b);
  advance(5);
  EXPECT_EQ(delegate->of(TrackingEvent::Kind::userLocation).size(), 2u);
  EXPECT_TRUE(delegate->of(TrackingEvent::Kind::reloadLocation).empty()) << "exactly the filter is no reload";
  EXPECT_EQ(tracker->reloadLocationPrevious()->coordinate(), a->coordinate());

  // Lowering the filter by one step with nextafter puts the same distance past it, so the next
  // report reloads.
  tracker->setReloadDistanceFilter(std::nextafter(metres, 0.0));
  tracker->reportLocationToDelegate();
  const auto reloads = delegate->of(TrackingEvent::Kind::reloadLocation);
  ASSERT_EQ(reloads.size(), 1u);
  EXPECT_EQ(reloads[0].location->coordinate(), b->coordinate());
  // The tracker moves its reload location before it calls the delegate, so the delegate already
  // sees the new location as the previous one.
  EXPECT_EQ(reloads[0].reloadPrevious, reloads[0].location) << "moved before the delegate hears";
  EXPECT_EQ(delegate->events.back().kind, TrackingEvent::Kind::reloadLocation) << "after the user location report";
}

// Age is the fix's date less now: -30 s is still accepted, a fix from the
// future too; accuracy 0 … 500 m inclusive.
TEST_F(TrackingTest, FixAcceptanceBounds) {
  const struct {
    double age;
    double accuracy;
    const char* dropLine;  // null when accepted
  } cases[] = {
      {-30.0, 5.0, nullptr},
      {-30.0078125, 5.0, "Disregarding location: age: -30.0078125, ha: 5.0"},
      {12.5, 5.0, nullptr},
      {0.0, 0.0, nullptr},
      {0.0, 500.0, nullptr},
      {0.0, 500.125, "Disregarding location: age: 0.0, ha: 500.125"},
      {0.0, -1.0, "Disregarding location: age: 0.0, ha: -1.0"},
      {-31.0, -1.0, "Disregarding location: age: -31.0, ha: -1.0"},
  };
  tracker->startTracking(true);
  // Each case restarts tracking, accepts a first fix and re-arms the search timer, then delivers a
  // second fix with the case's age and accuracy. A dropped fix prints one line and changes
  // nothing. An accepted fix replaces the user location and ends the search, and because a report
  // has just happened, it arms the report timer.
  for (const auto& c : cases) {
    const auto first = Location::make({1, 1}, 0, 5, 5, now());
    tracker->stopTracking();
    tracker->startTracking(true);
    deliver(first);
    const auto userBefore = tracker->userLocation();
    const auto dateBefore = tracker->reportLocationDate();
    tracker->startLocationSearchTimer(false);
    const auto searchBefore = tracker->locationSearchTimer();

    platform::ConsoleCapture console;
    deliver(Location::make({2, 2}, 0, c.accuracy, 5, now() + c.age));
    if (c.dropLine) {
      EXPECT_EQ(console.lines(), std::vector<std::string>{c.dropLine});
      EXPECT_EQ(tracker->userLocation(), userBefore);
      EXPECT_EQ(tracker->reportLocationDate(), dateBefore);
      EXPECT_EQ(tracker->locationSearchTimer(), searchBefore);
      EXPECT_EQ(tracker->reportLocationTimer(), nullptr);
    } else {
      EXPECT_TRUE(console.lines().empty()) << c.age << " " << c.accuracy;
      EXPECT_EQ(tracker->userLocation()->coordinate(), (platform::Coordinate{2, 2}));
      EXPECT_EQ(tracker->locationSearchTimer(), nullptr);
      EXPECT_NE(tracker->reportLocationTimer(), nullptr);
    }
  }
}

TEST_F(TrackingTest, EmptyBatchChangesNothingAndOnlyTheFirstFixOfABatchCounts) {
  tracker->startTracking(true);
  // An empty batch leaves the user location unset and the search running.
  tracker->locationManagerDidUpdateLocations(*locationManager, {});
  EXPECT_EQ(tracker->userLocation(), nullptr);
  EXPECT_NE(tracker->locationSearchTimer(), nullptr);

  platform::ConsoleCapture console;
  const auto bad = Location::make({1, 1}, 0, -1, 5, now());
  const auto good = Location::make({2, 2}, 0, 5, 5, now());
  // Only the first fix of a batch is checked: a bad one first drops the whole batch with one log
  // line, while a good one first is taken even with a bad one after it.
  tracker->locationManagerDidUpdateLocations(*locationManager, {bad, good});
  EXPECT_EQ(tracker->userLocation(), nullptr);
  EXPECT_EQ(console.lines().size(), 1u);
  tracker->locationManagerDidUpdateLocations(*locationManager, {good, bad});
  EXPECT_EQ(tracker->userLocation()->coordinate(), good->coordinate());
}

TEST_F(TrackingTest, AltitudeIsForcedToZeroUnlessAltitudeSensitive) {
  tracker->startTracking(false);
  const auto fix = Location::make({51.5, -0.12}, 35.0, 8.0, 4.0, now() - 2.0);
  deliver(fix);
  const auto& user = tracker->userLocation();
  // When not altitude sensitive, the tracker stores a new location with the fix's coordinate,
  // accuracies and time, and altitude 0 in place of 35.
  EXPECT_NE(user, fix);
  EXPECT_EQ(user->altitude(), 0.0);
  EXPECT_EQ(user->coordinate(), fix->coordinate());
  EXPECT_EQ(user->horizontalAccuracy(), 8.0);
  EXPECT_EQ(user->verticalAccuracy(), 4.0);
  EXPECT_EQ(user->timestamp(), fix->timestamp());

  tracker->setAltitudeSensitive(true);
  deliver(fix);
  // When altitude sensitive, the delivered object itself is stored.
  EXPECT_EQ(tracker->userLocation(), fix);
}

TEST_F(TrackingTest, DebugLocationReplacesEveryFixAndMovesTheReloadLocationOnce) {
  tracker->startTracking(false);
  script->fix(0, north(0));
  advance(1);
  const auto pinned = Location::make({0.01, 0}, 12.0, 5, 5, now());  // about 1.1 km north
  // Debug mode pins the user location at once. Later fixes still produce reports on their usual
  // schedule, but each one carries the pinned location with its own altitude.
  tracker->startDebugMode(pinned);
  EXPECT_EQ(tracker->debugLocation(), pinned);
  EXPECT_EQ(tracker->userLocation(), pinned);
  script->fix(0, north(100));
  script->fix(10, north(200));
  advance(20);
  const auto reports = delegate->of(TrackingEvent::Kind::userLocation);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[1].location, pinned);
  EXPECT_EQ(reports[2].location, pinned);
  EXPECT_EQ(tracker->userLocation()->altitude(), 12.0) << "its own altitude";
  const auto reloads = delegate->of(TrackingEvent::Kind::reloadLocation);
  // The pin lies about 1.1 km from the first fix, past the 75 m reload filter, so the reload
  // location moves once and then stays.
  ASSERT_EQ(reloads.size(), 1u);
  EXPECT_EQ(reloads[0].location, pinned);

  // Leaving debug mode clears both the debug location and the user location.
  tracker->stopDebugMode(pinned);
  EXPECT_EQ(tracker->debugLocation(), nullptr);
  EXPECT_EQ(tracker->userLocation(), nullptr);
}

TEST_F(TrackingTest, StopDropsAPendingReportAndTheNextStartReportsAtOnce) {
  tracker->startTracking(true);
  script->heading(0, 123);
  script->acceleration(0, {0, -0.5, -0.5});
  script->fix(1, north(0));
  script->fix(2, north(100));
  advance(3);
  tracker->setDebugLocation(Location::make({5, 5}));
  tracker->calculatePitch();
  const auto acceleration = tracker->lastAcceleration();
  const double pitch = tracker->pitchPrevious();
  ASSERT_NE(tracker->reportLocationTimer(), nullptr);
  const auto heard = delegate->events.size();

  // Stopping clears everything tied to the run of fixes (locations, report date and timer) and
  // turns the sensors off, but keeps the debug location, heading, filtered acceleration, previous
  // pitch and search start time.
  tracker->stopTracking();
  EXPECT_EQ(delegate->events.size(), heard) << "a stop tells the delegate nothing";
  EXPECT_FALSE(tracker->tracking());
  EXPECT_EQ(tracker->userLocation(), nullptr);
  EXPECT_EQ(tracker->reloadLocationPrevious(), nullptr);
  EXPECT_FALSE(tracker->reportLocationDate().has_value());
  EXPECT_EQ(tracker->reportLocationTimer(), nullptr);
  EXPECT_FALSE(motionManager->accelerometerActive());
  EXPECT_FALSE(locationManager->updatingHeading());
  EXPECT_FALSE(locationManager->updatingLocation());
  EXPECT_NE(tracker->debugLocation(), nullptr);
  EXPECT_EQ(tracker->heading(), 123);
  EXPECT_EQ(tracker->lastAcceleration(), acceleration);
  EXPECT_EQ(tracker->pitchPrevious(), pitch);
  EXPECT_EQ(tracker->locationSearchStartTime(), platform::ManualClock::kDefaultEpoch);
  advance(30);
  EXPECT_EQ(delegate->events.size(), heard);

  // With the report date cleared, the next start reports at once: at 33 s (3 + 30), with the last
  // fix, 100 m north.
  tracker->setDebugLocation(nullptr);
  tracker->startTracking(false);
  advance(0);  // the location manager hands over the device's current position
  const auto reports = delegate->of(TrackingEvent::Kind::userLocation);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].at, 33);
  EXPECT_NEAR(reports[1].location->coordinate().latitude * 110574.0, 100, 1e-6);
}

TEST_F(TrackingTest, DestroyedTrackerStopsItsSensorsAndNoTimerFiresIntoIt) {
  tracker->startTracking(true);
  script->fix(1, north(0));
  script->fix(2, north(100));
  advance(3);
  const auto heard = delegate->events.size();
  // Destroying the tracker must stop the location updates and the accelerometer and leave no
  // pending timer, so later fixes reach no delegate.
  tracker.reset();
  EXPECT_FALSE(locationManager->updatingLocation());
  EXPECT_FALSE(motionManager->accelerometerActive());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
  script->fix(1, north(300));
  advance(30);
  EXPECT_EQ(delegate->events.size(), heard);
}

TEST_F(TrackingTest, OnlyTheOperationsADelegateImplementsAreCalled) {
  struct LocationsOnly : ar_test::RecordingTrackingDelegate {
    using RecordingTrackingDelegate::RecordingTrackingDelegate;
    // This delegate claims only the user-location operation, so the failure and reload reports
    // that occur here are skipped.
    bool implements(Operation operation) const override { return operation == Operation::didUpdateUserLocation; }
  };
  auto only = std::make_shared<LocationsOnly>(*clock);
  tracker->setDelegate(only);
  // With a 1 m reload filter, the move from (0, 0) to (1, 1) counts as a reload.
  tracker->setReloadDistanceFilter(1.0);
  tracker->startTracking(true);
  deliver(Location::make({0, 0}, 0, 5, 5, now()));
  tracker->setUserLocation(Location::make({1, 1}));
  tracker->reportLocationToDelegate();
  advance(20);
  ASSERT_EQ(only->events.size(), 2u);
  EXPECT_EQ(only->of(TrackingEvent::Kind::userLocation).size(), 2u);
  // The reload location still moves even though the delegate is not told.
  EXPECT_EQ(tracker->reloadLocationPrevious()->coordinate(), (platform::Coordinate{1, 1}));
}

}  // namespace
