#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/capture/YuyvDecoder.h"

namespace {

// A 1280 × 720 YUYV frame with varied content, as a webcam sends it.
std::vector<std::uint8_t> yuyvFrame(int width, int height) {
  std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * 2 * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7 + i / 2560) & 0xFF);
  return data;
}

void BM_YuyvToFrame1280x720(benchmark::State& state) {
  const auto data = yuyvFrame(1280, 720);
  for (auto _ : state) {
    auto frame = platform::decodeYuyv(data, 1280, 720, 1280 * 2);
    benchmark::DoNotOptimize(frame.value().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_YuyvToFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
