// Drawing one stand-in tile afresh (before the stand-in keeps it), at the
// zoom levels a map of the demo shows.
#include <benchmark/benchmark.h>

#include "tools/places-standin/TileRenderer.h"

namespace {

void BM_StandinTileRender(benchmark::State& state) {
  const int z = static_cast<int>(state.range(0));
  // The tile that holds the demo location at zoom 15, and its counterparts.
  const int x = 16371 >> (15 - z) << (z > 15 ? z - 15 : 0);
  const int y = 10895 >> (15 - z) << (z > 15 ? z - 15 : 0);
  for (auto _ : state) benchmark::DoNotOptimize(standin::renderTilePng(z, x, y));
}
BENCHMARK(BM_StandinTileRender)->Arg(12)->Arg(14)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_StandinTileKept(benchmark::State& state) {
  standin::tilePng(15, 16371, 10895);
  for (auto _ : state) benchmark::DoNotOptimize(standin::tilePng(15, 16371, 10895));
}
BENCHMARK(BM_StandinTileKept);

}  // namespace

BENCHMARK_MAIN();
