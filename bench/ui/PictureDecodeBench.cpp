// What a decode costs, for pictures built to be slow and for a phone photo
// as the camera. A hostile picture must fail (or decode) in well under half
// a second: a tile or a photo is decoded on the session's thread, the
// camera picture at start.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/capture/JpegDecoder.h"
#include "platform/capture/PictureFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/JpegMarkers.h"
#include "tests/support/PictureBombs.h"

namespace {

using testing_support::bytesOf;

// Counts the pictures that came out, so a bomb that starts decoding again shows.
void decodeEach(benchmark::State& state, const std::string& picture, const platform::ImageDecodeOptions& options) {
  std::int64_t decoded = 0;
  for (auto _ : state) {
    const auto image = platform::Image::fromBytes(bytesOf(picture), options);
    decoded += image ? 1 : 0;
    benchmark::DoNotOptimize(image);
  }
  state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(picture.size()) * state.iterations());
}

// Progressive JPEGs of 10-byte scans that code nothing: arg 0 the side, arg 1 the scans.
void BM_ScanBomb(benchmark::State& state) {
  const auto side = static_cast<std::uint16_t>(state.range(0));
  const std::string bomb = testing_support::progressiveScanBomb(side, side, static_cast<int>(state.range(1)));
  platform::ImageDecodeOptions options;
  if (side <= 1024) {  // a map tile's limits
    options.maximumSide = 1024;
    options.maximumPixels = 1024u * 1024u;
  }
  decodeEach(state, bomb, options);
}
BENCHMARK(BM_ScanBomb)->Args({4096, 9'700})->Args({4096, 100'000})->Args({1024, 97'600})->Unit(benchmark::kMillisecond);

// The same bombs as a webcam's MJPEG frame, refused from their markers.
void BM_ScanBombFrame(benchmark::State& state) {
  const std::string bomb = testing_support::progressiveScanBomb(4096, 4096, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::decodeJpeg(bytesOf(bomb)));
}
BENCHMARK(BM_ScanBombFrame)->Arg(9'700)->Arg(100'000)->Unit(benchmark::kMillisecond);

// What counting the scans adds to each webcam frame: one walk over a
// 1280 x 720 baseline frame's bytes.
void BM_CountScansOfAFrame(benchmark::State& state) {
  const std::string frame = testing_support::encodeJpeg(1280, 720, [](int y, unsigned char* row) {
    for (int x = 0; x < 1280 * 3; ++x) row[x] = static_cast<unsigned char>((x * 7 + y * 3) & 0xFF);
  });
  for (auto _ : state) benchmark::DoNotOptimize(platform::countJpegScans(bytesOf(frame), platform::kMaximumJpegScans));
  state.SetBytesProcessed(static_cast<std::int64_t>(frame.size()) * state.iterations());
}
BENCHMARK(BM_CountScansOfAFrame)->Unit(benchmark::kMicrosecond);

// A 1 x 1 PNG behind 1000 zTXt chunks of 7 MiB each once inflated.
void BM_TextChunkPng(benchmark::State& state) {
  decodeEach(state, testing_support::textChunkPng(1000, 7u << 20), {});
}
BENCHMARK(BM_TextChunkPng)->Unit(benchmark::kMillisecond);

// A 24 MP phone photo loaded as the camera picture, as the start check and
// the camera each do once.
void BM_PhonePhotoAsCameraPicture(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "picture_bench_phone.jpg";
  std::ofstream(path, std::ios::binary) << testing_support::encodeJpeg(6000, 4000, [](int y, unsigned char* row) {
    for (int x = 0; x < 6000 * 3; ++x) row[x] = static_cast<unsigned char>((x / 7 + y / 5) & 0xFF);
  });
  for (auto _ : state) {
    auto frame = platform::loadPictureFile(path);
    if (!frame) state.SkipWithError("the photo did not load");
    benchmark::DoNotOptimize(frame);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PhonePhotoAsCameraPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
