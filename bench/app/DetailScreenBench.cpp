// Drawing the place detail screen (map, marker and info panel, 375 x 667 at
// scale 2) with the place's name, address, phone number and website as texts
// from outside of five kinds: ordinary, one word of 30 KB, 300 KB of words,
// 10 MB, and 10 MB of marks and breaks. Labels lay out only what can show,
// so every kind draws within
// twice the time of the ordinary texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/places/Place.h"
#include "app/screens/AppClasses.h"
#include "app/screens/DirectionViewController.h"
#include "app/screens/MyMarker.h"
#include "bench/support/LongTexts.h"
#include "bench/app/WindowFrames.h"
#include "platform/maps/MapView.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace {

void DetailScreenWithTexts(benchmark::State& state) {
  app::registerAppClasses();
  platform::HeadlessHost host;
  platform::Application::Configuration configuration;
  configuration.mainInterfaceFile = "Main";
  host.launch(nullptr, configuration);
  const auto window = host.application().keyWindow();
  const auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(window->rootViewController());
  auto storyboard = platform::Storyboard::load("Main");
  std::shared_ptr<app::DirectionViewController> detail;
  if (storyboard.ok()) {
    auto made = storyboard.value()->instantiateViewController("detail");
    if (made.ok()) detail = std::dynamic_pointer_cast<app::DirectionViewController>(made.value());
  }
  if (!navigation || !detail) {
    state.SkipWithError("no detail screen in the main interface file");
    return;
  }
  // Opened without a place (so nothing is asked of the service), then shown
  // for the place as a marker tap shows it, with the details answered.
  navigation->pushViewController(detail, false);
  host.advance(0.5);
  const auto map = detail->placeMapView.lock();
  map->setTileSource(nullptr);
  const long kind = state.range(0);
  auto place = std::make_shared<app::Place>();
  place->placeName = bench_texts::textOfKind(kind, "Haymarket Fun Fair");
  place->address = bench_texts::textOfKind(kind, "121 Jermyn Street, London");
  place->phoneNumber = bench_texts::textOfKind(kind, "+44 20 7946 0003");
  place->website = bench_texts::textOfKind(kind, "https://haymarket-fun-fair.example/");
  detail->place = place;
  auto marker = std::make_shared<app::MyMarker>();
  map->setCamera(platform::MapCamera::make(51.50998, -0.1337, 15.0f));
  marker->setPosition({51.50998, -0.1337});
  marker->setMap(map);
  detail->mapViewDidTap(*map, marker);
  detail->updateContactLabels(*place);
  host.advance(0.5);

  bench_frames::drawFramesAtScaleTwo(state, host, *window);
  state.SetLabel(bench_texts::kindName(kind));
  marker->setMap(nullptr);
  detail.reset();
  host.application().reset();
}
BENCHMARK(DetailScreenWithTexts)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
