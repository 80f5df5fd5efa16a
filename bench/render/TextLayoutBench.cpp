// Laying out a text from outside for a one-line and a two-line label of the
// detail panel (200 points wide, 12 points): an ordinary text, 10 MB of words,
// and 10 MB of a letter with combining marks between tabs and line breaks.
// Only what can show reaches pango, so every kind costs about the same.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/TextLayout.h"

namespace {

std::string textOfKind(long kind) {
  const std::string ordinary = "Phone Num: +44 20 7946 0003";
  if (kind == 0) return ordinary;
  const std::string piece =
      kind == 1 ? " fair" : "\te\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309\r\n";
  std::string text = ordinary;
  while (text.size() < 10'000'000) text += piece;
  return text;
}

void LayOutText(benchmark::State& state) {
  const std::string text = textOfKind(state.range(0));
  platform::TextLayout::Options options;
  options.width = 200;
  options.numberOfLines = static_cast<int>(state.range(1));
  const platform::Font font = platform::Font::systemFont(12);
  options.maxHeight = font.lineHeight() * options.numberOfLines;
  for (auto _ : state) {
    const platform::TextLayout layout(text, font, options);
    benchmark::DoNotOptimize(layout.size());
  }
  static const char* const kNames[] = {"ordinary", "10 MB of words", "10 MB of marks and breaks"};
  state.SetLabel(std::string(kNames[state.range(0)]) + (options.numberOfLines == 1 ? ", one line" : ", two lines"));
}
BENCHMARK(LayOutText)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace
