#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/DisplayLink.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

namespace {

// One second of a 60 Hz loop with a display link and a handful of timers:
// the scheduling overhead the AR view pays per second on screen.
void BM_RunLoopSecondAt60Hz(benchmark::State& state) {
  auto& loop = platform::RunLoop::main();
  for (auto _ : state) {
    loop.reset(std::make_shared<platform::ManualClock>());
    int frames = 0;
    auto link = platform::DisplayLink::create([&] { ++frames; });
    link->addToRunLoop();
    for (int i = 0; i < 8; ++i) platform::Timer::scheduledTimer(0.1 * i, [] {});
    loop.advance(1.0);
    link->invalidate();
    benchmark::DoNotOptimize(frames);
  }
}
BENCHMARK(BM_RunLoopSecondAt60Hz);

}  // namespace

BENCHMARK_MAIN();
