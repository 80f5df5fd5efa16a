// Reading a nearby-search answer on the HTTP thread: the JSON parse of the
// body and the making of places, for an answer of the service's usual page
// size (20 results) in the stand-in's shape.
#include <benchmark/benchmark.h>

#include "app/places/NearbyResults.h"
#include "app/places/Place.h"
#include "platform/json/JsonSerialization.h"
#include "tools/places-standin/FixtureJson.h"
#include "tools/places-standin/FixturePlaces.h"

namespace {

// Builds the body from the first `results` fixture places, so there must be at least that many, 60
// for the larger run; dump(3) writes it indented by three spaces.
std::string answerBody(std::size_t results) {
  nlohmann::json list = nlohmann::json::array();
  for (std::size_t i = 0; i < results; ++i) list.push_back(standin::nearbyResultJson(standin::fixturePlaces()[i]));
  return nlohmann::json{{"html_attributions", nlohmann::json::array()}, {"results", list}, {"status", "OK"}}.dump(3);
}

// Settings with only a Places API key filled in, which placesFromNearbyAnswer receives alongside
// the answer.
app::Settings benchSettings() {
  app::Settings settings;
  settings.placesAPIKey = "bench-key-000000000000000000000000000000";
  return settings;
}

// Only the parse sits in the loop; the body is built once beforehand, and throughput is its byte
// size times the iterations.
void ParseNearbyAnswerBody(benchmark::State& state) {
  const std::string body = answerBody(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::parseJson(body));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(ParseNearbyAnswerBody)->Arg(20)->Arg(60);

// The parse and the dictionary conversion happen once, outside the loop, so only the making of
// places is timed; with Arg(20) each iteration counts 20 items.
void PlacesFromNearbyAnswer(benchmark::State& state) {
  const auto answer = platform::parseJson(answerBody(static_cast<std::size_t>(state.range(0)))).value();
  const auto dictionary = answer.get<app::JsonDictionary>();
  const auto settings = benchSettings();
  const auto search = platform::Location::make(standin::kDemoLocation);
  for (auto _ : state) benchmark::DoNotOptimize(app::placesFromNearbyAnswer(dictionary, search, settings));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(PlacesFromNearbyAnswer)->Arg(20)->Arg(60);

}  // namespace

BENCHMARK_MAIN();
