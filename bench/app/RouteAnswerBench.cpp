// The largest route answer the route service takes (RouteService::
// kMaximumAnswerBytes, a million points of a walk in small steps): reading
// it on the session's thread, then making the detail screen's line of it on
// the main thread, thinned to kMaximumRoutePoints. Each reports its peak
// resident memory from the end of its setup (the answer made, or read for
// the drawing), which stays within some tens of MiB.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "app/screens/RouteDrawing.h"
#include "bench/support/PeakMemory.h"
#include "platform/geo/Polyline.h"
#include "platform/maps/OsrmRouteAnswer.h"
#include "platform/maps/RouteService.h"

namespace {

std::string largestAnswer() {
  const std::string head = R"({"code":"Ok","routes":[{"geometry":")";
  const std::string tail = R"("}]})";
  std::mt19937 random(4);
  std::uniform_int_distribution<int> step(-15, 15);  // one character of the format each
  std::vector<platform::Coordinate> points;
  const std::size_t count = (platform::RouteService::kMaximumAnswerBytes - head.size() - tail.size()) / 2 - 8;
  int latitude = 5'150'000;
  int longitude = -12'000;
  for (std::size_t i = 0; i < count; ++i) {
    latitude += step(random);
    longitude += step(random);
    points.push_back({latitude / 1e5, longitude / 1e5});
  }
  std::string geometry = platform::polyline::encode(points);
  std::string escaped;
  for (const char c : geometry) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return head + escaped + tail;
}

void ReadLargestRouteAnswer(benchmark::State& state) {
  const std::string body = largestAnswer();
  if (!bench_support::resetPeakMemory()) {
    state.SkipWithError("the peak resident memory cannot be reset");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(platform::routesFromOsrmAnswer(200, body));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["peakRssMiB"] = bench_support::peakMemoryMiB();
}
BENCHMARK(ReadLargestRouteAnswer)->Unit(benchmark::kMillisecond);

void DrawLargestRoute(benchmark::State& state) {
  const auto response = platform::routesFromOsrmAnswer(200, largestAnswer());
  if (!response) {
    state.SkipWithError("the answer cannot be read");
    return;
  }
  state.counters["points"] = static_cast<double>(response.value().routes.front().pointCount());
  if (!bench_support::resetPeakMemory()) {
    state.SkipWithError("the peak resident memory cannot be reset");
    return;
  }
  for (auto _ : state) app::drawFirstRoute(response.value(), std::nullopt, nullptr, platform::Color::redColor());
  state.counters["peakRssMiB"] = bench_support::peakMemoryMiB();
}
BENCHMARK(DrawLargestRoute)->Unit(benchmark::kMillisecond);

}  // namespace
