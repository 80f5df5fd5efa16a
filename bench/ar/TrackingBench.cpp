#include <memory>

#include <benchmark/benchmark.h>

#include "ar/ARTrackingManager.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/sensors/Device.h"

namespace {

struct Tracker {
  Tracker() {
    platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>());
    device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);
    device->updateAcceleration({0.1, -0.9, 0.2});
    tracker->startTracking(false);
  }
  std::shared_ptr<platform::Device> device = std::make_shared<platform::Device>();
  std::shared_ptr<ar::ARTrackingManager> tracker = ar::ARTrackingManager::create(
      std::make_shared<platform::LocationManager>(device), std::make_shared<platform::MotionManager>(device));
};

// The per-frame pitch read of the display loop.
void BM_CalculatePitch(benchmark::State& state) {
  Tracker t;
  for (auto _ : state) benchmark::DoNotOptimize(t.tracker->calculatePitch());
}
BENCHMARK(BM_CalculatePitch);

// A fix from the device through the location manager's distance filter to
// the tracker's acceptance and throttle (a report pending after the first).
void BM_FixThroughTheTracker(benchmark::State& state) {
  Tracker t;
  double latitude = 0.0;
  for (auto _ : state) {
    latitude += 0.001;  // about 110 m: beyond the distance filter
    t.device->updateLocations({platform::Location::make({latitude, 0.0}, 0, 5, 5, platform::RunLoop::main().now())});
  }
  benchmark::DoNotOptimize(t.tracker->userLocation());
}
BENCHMARK(BM_FixThroughTheTracker);

}  // namespace

BENCHMARK_MAIN();
