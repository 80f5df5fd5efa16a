// The AR view's per-reload and per-frame costs: a full reload of 10 000
// handed-in annotations with 500 active, a partial reload of the 500, and
// the display tick over 30 and 500 annotation views.
#include <cmath>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "ar/ARAnnotation.h"
#include "ar/ARAnnotationView.h"
#include "ar/ARDataSource.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/geo/Location.h"
#include "platform/ui/View.h"

namespace {

constexpr double kLatitudeScale = 1.33975031663;

// Opens the controller's pipeline steps to the benchmarks.
class BenchController : public ar::ARViewController {
 public:
  using ar::ARViewController::displayTimerTick;
  using ar::ARViewController::reload;
};

class PlainLabels : public ar::ARDataSource {
 public:
  std::shared_ptr<ar::ARAnnotationView> arViewForAnnotation(ar::ARViewController&,
                                                            const std::shared_ptr<ar::ARAnnotation>&) override {
    return platform::View::make<ar::ARAnnotationView>(platform::Rect{0.0, 0.0, 140.0, 40.0});
  }
};

// A point `degrees` of arc from the origin in the direction `azimuth`, as the
// AR view's bearing formula measures it.
platform::Coordinate towards(double azimuth, double degrees) {
  const double radians = azimuth * M_PI / 180.0;
  return {degrees * std::cos(radians) / kLatitudeScale, degrees * std::sin(radians)};
}

enum class Layout { random, oneAzimuthOneLevel };

// A controller on screen-sized bounds with `handedIn` annotations around a
// user at (0, 0), `active` of them placed.
struct Scene {
  Scene(int handedIn, int active, Layout layout) {
    platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>());
    controller = platform::Object::make<BenchController>();
    controller->view()->setFrame({0.0, 0.0, 375.0, 667.0});
    controller->view()->layoutIfNeeded();  // the first layout pass sets the screen width in degrees
    controller->setDataSource(dataSource);
    controller->setMaxVisibleAnnotations(active);
    controller->trackingManager()->setUserLocation(
        platform::Location::make({0.0, 0.0}, 0.0, 5.0, 5.0, platform::RunLoop::main().now()));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0);
    std::uniform_real_distribution<double> arc(0.001, 0.08);
    ar::AnnotationList annotations;
    for (int i = 0; i < handedIn; ++i) {
      auto annotation = std::make_shared<ar::ARAnnotation>();
      const auto coordinate = layout == Layout::random ? towards(azimuth(random), arc(random)) : towards(90.0, 0.01);
      annotation->setLocation(platform::Location::make(coordinate, 0.0, 5.0, 5.0, 0.0));
      annotations.push_back(annotation);
    }
    controller->setAnnotations(annotations);  // the first full reload builds the views
  }
  ~Scene() {
    controller.reset();
    platform::RunLoop::main().reset(std::make_shared<platform::ManualClock>());
  }

  std::shared_ptr<PlainLabels> dataSource = std::make_shared<PlainLabels>();
  std::shared_ptr<BenchController> controller;
};

void BM_FullReload(benchmark::State& state) {
  Scene scene(10000, 500, static_cast<Layout>(state.range(0)));
  for (auto _ : state) scene.controller->reload(true, true, true);
  state.SetLabel(state.range(0) == 0 ? "random" : "one azimuth, one level");
}
BENCHMARK(BM_FullReload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// For reference: the distances alone that a full reload of 10 000 computes
// (WGS84 geodesics through the platform's Location::distanceFrom).
void BM_DistancesOfAFullReload(benchmark::State& state) {
  Scene scene(10000, 500, Layout::random);
  const auto& user = *scene.controller->trackingManager()->userLocation();
  for (auto _ : state) {
    double sum = 0.0;
    for (const auto& annotation : scene.controller->getAnnotations()) sum += annotation->location()->distanceFrom(user);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DistancesOfAFullReload)->Unit(benchmark::kMicrosecond);

void BM_PartialReload(benchmark::State& state) {
  Scene scene(10000, 500, Layout::random);
  for (auto _ : state) scene.controller->reload(true, true, false);
}
BENCHMARK(BM_PartialReload)->Unit(benchmark::kMicrosecond);

// The heading sweeps a little every frame, so views join and leave the
// overlay as a turning user would see them.
void BM_DisplayTimerTick(benchmark::State& state) {
  const auto views = static_cast<int>(state.range(0));
  Scene scene(views, views, Layout::random);
  auto& tracker = *scene.controller->trackingManager();
  double heading = 0.0;
  for (auto _ : state) {
    heading = std::fmod(heading + 0.5, 360.0);
    tracker.setHeading(heading);
    scene.controller->displayTimerTick();
  }
  state.counters["views"] = static_cast<double>(scene.controller->annotationViews().size());
}
BENCHMARK(BM_DisplayTimerTick)->Arg(30)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
