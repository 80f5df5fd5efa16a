// Building AR place labels from their view file, as the AR view asks for them
// at a full reload: 30 labels (the app's visible maximum), each loaded from
// "AnnotationView" and filled with its place's name, distance, rating and
// placeholder photo. Target: 30 labels within 3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/places/Place.h"
#include "app/screens/AppClasses.h"
#include "app/screens/PlaceLabel.h"

namespace {

void BuildPlaceLabels(benchmark::State& state) {
  app::registerAppClasses();
  std::vector<std::shared_ptr<app::Place>> places;
  for (int i = 0; i < state.range(0); ++i) {
    auto place = std::make_shared<app::Place>();
    place->placeName = "Place number " + std::to_string(i) + " by the river";
    place->rating = 3.5 + 0.05 * i;
    place->setDistanceFromUser(150.0 * i);
    places.push_back(std::move(place));
  }
  for (auto _ : state) {
    std::vector<std::shared_ptr<app::AnnotationView>> labels;
    labels.reserve(places.size());
    for (const auto& place : places) labels.push_back(app::makePlaceLabel(place, nullptr));
    benchmark::DoNotOptimize(labels.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BuildPlaceLabels)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
