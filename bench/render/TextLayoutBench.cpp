// Laying out a text from outside for a one-line and a two-line label of the
// detail panel (200 points wide, 12 points): an ordinary text, 10 MB of words,
// and 10 MB of a letter with combining marks between tabs and line breaks
// (kinds 0, 3 and 4 of bench/support/LongTexts.h).
// Only what can show reaches pango, so every kind costs about the same.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/LongTexts.h"
#include "platform/ui/TextLayout.h"

namespace {

void LayOutText(benchmark::State& state) {
  const std::string text = bench_texts::textOfKind(state.range(0), "Phone Num: +44 20 7946 0003");
  platform::TextLayout::Options options;
  options.width = 200;
  options.numberOfLines = static_cast<int>(state.range(1));
  const platform::Font font = platform::Font::systemFont(12);
  options.maxHeight = font.lineHeight() * options.numberOfLines;
  for (auto _ : state) {
    const platform::TextLayout layout(text, font, options);
    benchmark::DoNotOptimize(layout.size());
  }
  state.SetLabel(std::string(bench_texts::kindName(state.range(0))) +
                 (options.numberOfLines == 1 ? ", one line" : ", two lines"));
}
BENCHMARK(LayOutText)->ArgsProduct({{0, 3, 4}, {1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
