#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar/ARTrackingManager.h"
#include "ar/ARTrackingManagerDelegate.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/ScriptedDevice.h"
#include "tests/support/ManualTime.h"

namespace ar_test {

// One call the tracking manager made to its delegate.
struct TrackingEvent {
  enum class Kind { userLocation, reloadLocation, failure };
  Kind kind;
  double at;                             // seconds of manual time since the test began
  platform::LocationRef location;        // user and reload reports
  double seconds = 0.0;                  // failure reports
  platform::LocationRef reloadPrevious;  // the tracker's reload location when the call came
};

// Records every report with the time it came.
class RecordingTrackingDelegate : public ar::ARTrackingManagerDelegate {
 public:
  explicit RecordingTrackingDelegate(const platform::Clock& clock) : clock_(clock) {}

  void arTrackingManagerDidUpdateUserLocation(ar::ARTrackingManager& manager,
                                              const platform::LocationRef& location) override {
    events.push_back(
        {TrackingEvent::Kind::userLocation, clock_.monotonic(), location, 0, manager.reloadLocationPrevious()});
  }
  void arTrackingManagerDidUpdateReloadLocation(ar::ARTrackingManager& manager,
                                                const platform::LocationRef& location) override {
    events.push_back(
        {TrackingEvent::Kind::reloadLocation, clock_.monotonic(), location, 0, manager.reloadLocationPrevious()});
  }
  void arTrackingManagerDidFailToFindLocationAfter(ar::ARTrackingManager& /*manager*/, double seconds) override {
    events.push_back({TrackingEvent::Kind::failure, clock_.monotonic(), nullptr, seconds, nullptr});
  }

  std::vector<TrackingEvent> of(TrackingEvent::Kind kind) const {
    std::vector<TrackingEvent> found;
    for (const auto& event : events) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }

  std::vector<TrackingEvent> events;

 private:
  const platform::Clock& clock_;
};

// A tracking manager over a fresh scripted device on a manual clock, with a
// recording delegate.
class TrackingTest : public testing_support::ManualTimeTest {
 protected:
  void SetUp() override {
    ManualTimeTest::SetUp();
    device = std::make_shared<platform::Device>();
    script = std::make_unique<platform::ScriptedDevice>(device);
    locationManager = std::make_shared<platform::LocationManager>(device);
    motionManager = std::make_shared<platform::MotionManager>(device);
    tracker = ar::ARTrackingManager::create(locationManager, motionManager);
    delegate = std::make_shared<RecordingTrackingDelegate>(*clock);
    tracker->setDelegate(delegate);
  }
  void TearDown() override {
    tracker.reset();
    ManualTimeTest::TearDown();
  }

  // A fix `metres` north of (0, 0), taken `age` seconds before it is played.
  static platform::ScriptedFix north(double metres, double age = 0.0) {
    return platform::ScriptedFix{{metres / 110574.0, 0.0}, 0.0, 5.0, 5.0, age};
  }
  // A fix handed straight to the tracker, as the location manager would.
  void deliver(const platform::LocationRef& fix) {
    tracker->locationManagerDidUpdateLocations(*locationManager, {fix});
  }

  std::shared_ptr<platform::Device> device;
  std::unique_ptr<platform::ScriptedDevice> script;
  std::shared_ptr<platform::LocationManager> locationManager;
  std::shared_ptr<platform::MotionManager> motionManager;
  std::shared_ptr<ar::ARTrackingManager> tracker;
  std::shared_ptr<RecordingTrackingDelegate> delegate;
};

}  // namespace ar_test
