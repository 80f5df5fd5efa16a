// Drawing one stand-in tile afresh (before the stand-in keeps it), at the
// zoom levels a map of the demo shows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tools/places-standin/FixturePlaces.h"
#include "tools/places-standin/TileRenderer.h"

namespace {

void BM_StandinTileRender(benchmark::State& state) {
  const int z = static_cast<int>(state.range(0));
  // The tile that holds the demo location.
  const double n = std::ldexp(1.0, z);
  const double latitude = standin::kDemoLocation.latitude * M_PI / 180.0;
  const int x = static_cast<int>((standin::kDemoLocation.longitude + 180.0) / 360.0 * n);
  const int y = static_cast<int>((1.0 - std::asinh(std::tan(latitude)) / M_PI) / 2.0 * n);
  for (auto _ : state) benchmark::DoNotOptimize(standin::renderTilePng(z, x, y));
}
BENCHMARK(BM_StandinTileRender)->Arg(12)->Arg(14)->Arg(15)->Arg(16)->Arg(17)->Unit(benchmark::kMillisecond);

void BM_StandinTileKept(benchmark::State& state) {
  standin::tilePng(15, 16371, 10895);
  for (auto _ : state) benchmark::DoNotOptimize(standin::tilePng(15, 16371, 10895));
}
BENCHMARK(BM_StandinTileKept);

}  // namespace

BENCHMARK_MAIN();
