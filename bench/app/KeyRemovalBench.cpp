// Taking the API key out of an answer's text before it is logged, for
// answers that repeat the key throughout: 3.1 MB, 20.9 MB and 64 MiB (the
// largest body a session takes). Each size is read once per removal, so the
// 64 MiB text goes within half a second.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "app/places/KeyRedaction.h"

namespace {

constexpr const char* kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_Q";

// `bytes` of text in which copies of the key stand side by side, inside each
// other and between short words, as a hostile answer might hold them.
std::string keyFlood(std::size_t bytes) {
  const std::string key = kKey;
  const std::string nested = key.substr(0, 17) + key + key.substr(17);
  const std::string unit = "\"" + key + key + "\", " + nested + " near " + key;
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  text.resize(bytes);
  return text;
}

void RemoveKeyFromFlood(benchmark::State& state) {
  const std::string flood = keyFlood(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = flood;
    state.ResumeTiming();
    benchmark::DoNotOptimize(app::withoutKey(std::move(text), kKey));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(RemoveKeyFromFlood)->Arg(3'100'000)->Arg(20'900'000)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
