// A map view asks its tile source for every visible tile each frame, so a
// tile already in memory must come back in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/maps/HttpTileSource.h"
#include "platform/maps/TileMemoryCache.h"
#include "tools/places-standin/PlacesStandin.h"

namespace {

using platform::TileKey;

// 64 tiles around the demo location at zoom 15: more than a 375 x 667 screen shows.
std::vector<TileKey> screenfulOfKeys() {
  // Zoom 15, x from 16367 to 16374 and y from 10891 to 10898: an 8 × 8 block, dx outer and dy
  // inner, so the first key is (16367, 10891) and the last (16374, 10898).
  std::vector<TileKey> keys;
  for (int dx = 0; dx < 8; ++dx) {
    for (int dy = 0; dy < 8; ++dy) keys.push_back({15, 16367 + dx, 10891 + dy});
  }
  return keys;
}

void BM_HttpTileSourceMemoryHit(benchmark::State& state) {
  platform::RunLoop::main().reset(std::make_shared<platform::SystemClock>());
  standin::PlacesStandin server{standin::StandinOptions{}};
  if (!server.start().ok()) {
    state.SkipWithError("the stand-in did not start");
    return;
  }
  auto source = platform::HttpTileSource::make(server.origin() + "/tiles/{z}/{x}/{y}.png", "", {}).value();
  const auto keys = screenfulOfKeys();
  // Asking once for each key starts the fetches; the tiles arrive later on the main loop, which is
  // why the cache count is polled, up to 30 seconds.
  for (const auto& key : keys) source->tile(key);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (source->memoryCache().count() < keys.size() && std::chrono::steady_clock::now() < deadline) {
    platform::RunLoop::main().runOnce(0.05);
  }
  // Skipping here keeps any fetch out of the timed loop, so it times memory hits alone.
  if (source->memoryCache().count() < keys.size()) {
    state.SkipWithError("tiles did not load");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source->tile(keys[next]));
    // Round robin over the 64 keys: after key 63, next wraps to 0.
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_HttpTileSourceMemoryHit);

void BM_TileMemoryCacheHit(benchmark::State& state) {
  platform::TileMemoryCache cache(64u * 1024u * 1024u);
  const auto keys = screenfulOfKeys();
  const auto image = platform::Image::filled(256, 256, platform::Color{0.9, 0.9, 0.9, 1.0});
  // All 64 keys share one image, so the timed loop times the cache's lookup with no network, run
  // loop or decoding.
  for (const auto& key : keys) cache.put(key, image);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.get(keys[next]));
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_TileMemoryCacheHit);

}  // namespace

BENCHMARK_MAIN();
