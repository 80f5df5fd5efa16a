#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include "bench/capture/TableYuyv.h"

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureSession.h"
#include "platform/capture/CaptureVideoPreviewLayer.h"
#include "platform/capture/JpegDecoder.h"
#include "platform/capture/SyntheticScene.h"
#include "platform/capture/YuyvDecoder.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/GraphicsContext.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A 1280 × 720 YUYV frame with varied content, as a webcam sends it.
std::vector<std::uint8_t> yuyvFrame() {
  std::vector<std::uint8_t> data(static_cast<std::size_t>(kWidth) * 2 * kHeight);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7 + i / 2560) & 0xFF);
  return data;
}

// The frame as a webcam's MJPEG frame (4:2:2, quality 85).
std::vector<std::uint8_t> encodeJpeg(const platform::VideoFrame& frame) {
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, reinterpret_cast<const unsigned char*>(frame.data()), frame.width(), frame.width() * 4,
              frame.height(), TJPF_BGRA, &out, &size, TJSAMP_422, 85, 0);
  std::vector<std::uint8_t> bytes(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  return bytes;
}

// A camera whose frames the benchmark puts in by hand.
class HandStream final : public platform::FrameStream {
 public:
  void start(std::shared_ptr<platform::FrameMailbox> mailbox) override { mailbox_ = std::move(mailbox); }
  void stop() override { mailbox_.reset(); }
  void put(std::shared_ptr<const platform::VideoFrame> frame) { mailbox_->put(std::move(frame)); }

 private:
  std::shared_ptr<platform::FrameMailbox> mailbox_;
};

class HandCamera final : public platform::CaptureDevice {
 public:
  std::string uniqueId() const override { return "hand"; }
  std::string localizedName() const override { return "Hand"; }
  platform::CaptureDevicePosition position() const override { return platform::CaptureDevicePosition::back; }
  platform::Result<std::shared_ptr<platform::FrameStream>> openStream() override {
    return std::shared_ptr<platform::FrameStream>(stream);
  }
  std::shared_ptr<HandStream> stream = std::make_shared<HandStream>();
};

// A running session with one hand camera, a 375 × 667 aspect-fill preview of
// it and a picture of that size to draw into.
struct Preview {
  Preview() {
    platform::RunLoop::main().reset(nullptr);
    session->addInput(platform::CaptureDeviceInput::create(camera).value());
    session->startRunning();
    layer->setFrame({0, 0, 375, 667});
    layer->setVideoGravity(platform::VideoGravity::resizeAspectFill);
  }
  ~Preview() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  void show(std::shared_ptr<const platform::VideoFrame> frame) {
    camera->stream->put(std::move(frame));
    platform::RunLoop::main().drain();
  }
  void draw() {
    platform::GraphicsContext context(cr);
    layer->drawInContext(context);
    cairo_surface_flush(surface);
  }

  std::shared_ptr<HandCamera> camera = std::make_shared<HandCamera>();
  std::shared_ptr<platform::CaptureSession> session = std::make_shared<platform::CaptureSession>();
  std::shared_ptr<platform::CaptureVideoPreviewLayer> layer = platform::CaptureVideoPreviewLayer::create(session);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375, 667);
  cairo_t* cr = cairo_create(surface);
};

using Decode = platform::VideoFrame (*)(const std::vector<std::uint8_t>&, platform::FrameSize);

platform::VideoFrame byTables(const std::vector<std::uint8_t>& data, platform::FrameSize /*target*/) {
  return capture_bench::decodeYuyvByTables(data, kWidth, kHeight, kWidth * 2);
}

platform::VideoFrame byLibyuv(const std::vector<std::uint8_t>& data, platform::FrameSize target) {
  return platform::decodeYuyv(data, kWidth, kHeight, kWidth * 2, target).value();
}

// Before: the per-pixel tables; after: libyuv.
template <Decode decode>
void BM_YuyvToFrame1280x720(benchmark::State& state) {
  const auto data = yuyvFrame();
  for (auto _ : state) {
    auto frame = decode(data, {});
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_YuyvToFrame1280x720<byTables>)
    ->Name("BM_YuyvToFrame1280x720/before_tables")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YuyvToFrame1280x720<byLibyuv>)->Name("BM_YuyvToFrame1280x720/after_libyuv")->Unit(benchmark::kMillisecond);

// Converted and scaled down to what the 375 × 667 preview covers.
void BM_YuyvToPreviewSize(benchmark::State& state) {
  const auto data = yuyvFrame();
  for (auto _ : state) {
    auto frame = byLibyuv(data, {375, 667});
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_YuyvToPreviewSize)->Unit(benchmark::kMillisecond);

// Redrawing a frame that is already shown (the host redraws every display frame).
void BM_PreviewRedraw375x667(benchmark::State& state) {
  Preview preview;
  preview.show(std::make_shared<const platform::VideoFrame>(byLibyuv(yuyvFrame(), {})));
  preview.draw();
  for (auto _ : state) preview.draw();
}
BENCHMARK(BM_PreviewRedraw375x667)->Unit(benchmark::kMillisecond);

// One camera frame end to end: converted (at the size the preview asks the
// session for, as the capture thread does), handed to the main loop, made an
// image and drawn. Before: full size by tables; after: libyuv at preview size.
template <Decode decode>
void BM_YuyvFrameConvertedAndDrawn(benchmark::State& state) {
  Preview preview;
  const auto data = yuyvFrame();
  preview.draw();
  for (auto _ : state) {
    preview.show(std::make_shared<const platform::VideoFrame>(decode(data, preview.session->previewSize())));
    preview.draw();
  }
}
BENCHMARK(BM_YuyvFrameConvertedAndDrawn<byTables>)
    ->Name("BM_YuyvFrameConvertedAndDrawn/before_tables")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YuyvFrameConvertedAndDrawn<byLibyuv>)
    ->Name("BM_YuyvFrameConvertedAndDrawn/after_libyuv")
    ->Unit(benchmark::kMillisecond);

// A 1280 × 720 MJPEG frame decoded at full size and at what the preview covers.
void BM_MjpegToFrame1280x720(benchmark::State& state) {
  const auto frame = byLibyuv(yuyvFrame(), {});
  std::vector<std::uint8_t> jpeg = encodeJpeg(frame);
  const platform::FrameSize target{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  for (auto _ : state) {
    auto decoded = platform::decodeJpeg(jpeg, target);
    benchmark::DoNotOptimize(decoded.value().data());
  }
}
BENCHMARK(BM_MjpegToFrame1280x720)->Args({0, 0})->Args({375, 667})->Args({320, 180})->Unit(benchmark::kMillisecond);

// The synthetic camera's scene: made once per way the screen is turned
// (portrait, or magnified 4/3 for landscape), then one frame per turn or tilt.
void BM_SyntheticPanoramaMade(benchmark::State& state) {
  const double magnification = static_cast<double>(state.range(0)) / 3.0;
  for (auto _ : state) {
    const platform::SyntheticPanorama panorama(640, 480, magnification);
    benchmark::DoNotOptimize(&panorama);
  }
}
BENCHMARK(BM_SyntheticPanoramaMade)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SyntheticPanoramaView(benchmark::State& state) {
  const platform::SyntheticPanorama panorama(640, 480, static_cast<double>(state.range(0)) / 3.0);
  double heading = 0.0;
  for (auto _ : state) {
    heading = heading >= 355.0 ? 0.0 : heading + 5.0;
    auto frame = panorama.view(heading, 0.1);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_SyntheticPanoramaView)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
