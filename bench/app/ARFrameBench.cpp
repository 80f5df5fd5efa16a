// One display frame of the AR view as the app opens it: the synthetic
// camera's picture behind 30 place labels built by the map screen, each with
// a 400 x 300 photo, on a 375 x 667 screen drawn at scale 2. A frame is the
// display tick (heading, pitch, overlay position, visibility) and the drawing
// of the whole window. Target: 4 ms. The second argument gives the names
// texts from outside (bench/support/LongTexts.h): each label's name one word of
// 30 KB, or 300 KB of words, or, for three of the labels, 10 MB; each draws
// within twice the time of ordinary names.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/places/Place.h"
#include "app/screens/AnnotationView.h"
#include "app/screens/AppClasses.h"
#include "app/screens/ViewController.h"
#include "ar/ARTrackingManager.h"
#include "ar/ARViewController.h"
#include "ar/OverlayView.h"
#include "bench/support/LongTexts.h"
#include "bench/app/WindowFrames.h"
#include "platform/capture/CaptureDevice.h"
#include "platform/capture/SyntheticCamera.h"
#include "platform/render/HeadlessHost.h"
#include "platform/sensors/Device.h"
#include "platform/sensors/ScriptedDevice.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {

constexpr platform::Coordinate kUser{51.50998, -0.1337};
constexpr double kLatitudeScale = 1.33975031663;

// A place `metres` away at `azimuth` degrees, as the AR view reckons bearings.
std::shared_ptr<app::Place> placeAt(int index, double azimuth, double metres, long nameKind) {
  const double arc = metres / 111320.0;
  const double radians = azimuth * M_PI / 180.0;
  auto place = std::make_shared<app::Place>();
  const std::string name = "Place number " + std::to_string(index) + " by the river";
  place->placeName = nameKind == 3 && index >= 3 ? name : bench_texts::textOfKind(nameKind, name);
  place->rating = 3.0 + 0.06 * index;
  place->desLocation = platform::Location::make(
      {kUser.latitude + arc * std::cos(radians) / kLatitudeScale, kUser.longitude + arc * std::sin(radians)});
  place->setLocation(place->desLocation);
  return place;
}

void ARFrameWithThirtyLabels(benchmark::State& state) {
  app::registerAppClasses();
  auto camera = platform::SyntheticCamera::create();
  platform::CaptureDevice::setDeviceSource(
      [camera] { return std::optional(platform::CaptureDevice::DeviceList{camera}); });
  const auto& device = platform::Device::main();
  device->setAuthorizationStatus(platform::AuthorizationStatus::authorizedWhenInUse);

  platform::HeadlessHost host;
  platform::Application::Configuration configuration;
  configuration.rootViewController = [] { return platform::Object::make<platform::ViewController>(); };
  host.launch(nullptr, configuration);
  const auto root = host.application().keyWindow()->rootViewController();

  // The map screen as the labels' data source, its places ahead of the user.
  const auto screen = platform::Object::make<app::ViewController>();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) screen->places.push_back(placeAt(i, -10.0 + 20.0 * i / 29.0, 200.0 + 40.0 * i, state.range(1)));
  auto ar = platform::Object::make<ar::ARViewController>();
  ar->setDataSource(screen);
  ar->setMaxVisibleAnnotations(30);
  ar->setMaxVerticalLevel(5);
  ar->setHeadingSmoothingFactor(0.05);
  ar->setAnnotations(ar::AnnotationList(screen->places.begin(), screen->places.end()));
  root->present(ar, false);
  platform::ScriptedDevice script(device);
  script.fix(0.1, platform::ScriptedFix{kUser, 0.0, 5.0, 5.0, 0.0});
  script.heading(0.1, 0.0);
  host.advance(1.0);

  // Every label's photo has arrived.
  const auto photo = platform::Image::filled(400, 300, platform::Color{0.8, 0.5, 0.3, 1.0});
  int labels = 0;
  for (const auto& view : ar->annotationViews()) {
    const auto label = std::dynamic_pointer_cast<app::AnnotationView>(view);
    if (!label) continue;
    if (auto image = label->imagePlace.lock()) image->setImage(photo);
    ++labels;
  }
  if (labels != count) state.SkipWithError("the AR view did not build a label per place");

  bench_frames::drawFramesAtScaleTwo(state, host, *host.application().keyWindow());
  state.counters["labels"] = labels;
  state.SetLabel(bench_texts::kindName(state.range(1)));
  ar.reset();
  host.application().reset();
  platform::CaptureDevice::setDeviceSource(nullptr);
}
// With no labels: the camera picture and the close button alone, for comparison.
BENCHMARK(ARFrameWithThirtyLabels)
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({30, 2})
    ->Args({30, 3})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
