/*
 * Draws CaptureVideoPreviewLayer into cairo image surfaces and reads pixels back. It checks how
 * video gravity places a frame, what preview size the layer reports to the session and camera, and
 * which connection it exposes. In SetUp, the fixture opens a FakeCamera input on a shared, running
 * session. deliverRedBlueFrame puts a frame into the newest stream's mailbox and drains the loop,
 * so the session holds it before a layer draws. The preview size is only known after a draw,
 * because the layer learns the device pixels it covers from the context's scale.
 */
#include <cairo.h>

#include <memory>

#include <gtest/gtest.h>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/CaptureVideoPreviewLayer.h"
#include "platform/capture/JpegDecoder.h"
#include "platform/ui/GraphicsContext.h"
#include "tests/capture/FakeCamera.h"
#include "tests/capture/TestPictures.h"
#include "tests/support/ManualTime.h"

namespace {

using capture_test::FakeCamera;
using platform::CaptureSession;
using platform::CaptureVideoPreviewLayer;
using platform::VideoFrame;
using platform::VideoGravity;

// Draws a layer into a 100 × 100 picture and reads its pixels back.
class Canvas {
 public:
  // A new cairo image surface starts with every byte zero, so an untouched pixel reads 0,
  // transparent black.
  Canvas() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100)), cr_(cairo_create(surface_)) {}
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  // The matrix is reset before scaling so that a second draw on the same canvas does not compound
  // the scale; at scale 2, each layer point covers two device pixels.
  void draw(CaptureVideoPreviewLayer& layer, double scale = 1.0) {
    cairo_identity_matrix(cr_);
    cairo_scale(cr_, scale, scale);
    platform::GraphicsContext context(cr_);
    layer.drawInContext(context);
    cairo_surface_flush(surface_);
  }
  // Rows may be padded, so each row start comes from the stride; the value is cairo's
  // native-endian ARGB32 word, 0xAARRGGBB.
  std::uint32_t pixel(int x, int y) const {
    const auto* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface_))[x];
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Scaling smooths the picture a little; a colour within 8 per channel counts.
testing::AssertionResult near(std::uint32_t got, std::uint32_t want) {
  // All four bytes are compared, alpha included, so a transparent pixel is never near an opaque
  // colour.
  for (int shift : {24, 16, 8, 0}) {
    const int a = static_cast<int>((got >> shift) & 0xFFu);
    const int b = static_cast<int>((want >> shift) & 0xFFu);
    if (std::abs(a - b) > 8) return testing::AssertionFailure() << std::hex << got << " is not near " << want;
  }
  return testing::AssertionSuccess();
}

class CaptureVideoPreviewLayerTest : public testing_support::ManualTimeTest {
 protected:
  // The base SetUp runs first so that manual time and the loop exist before the session starts;
  // ASSERT_TRUE returns from SetUp early if the input cannot be created.
  void SetUp() override {
    ManualTimeTest::SetUp();
    auto input = platform::CaptureDeviceInput::create(camera);
    ASSERT_TRUE(input);
    session->addInput(input.value());
    session->startRunning();
  }
  // A 4 × 2 frame: two red columns, then two blue.
  void deliverRedBlueFrame() {
    auto frame = std::make_shared<VideoFrame>(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        frame->setPixel(x, y, x < 2 ? VideoFrame::rgb(255, 0, 0) : VideoFrame::rgb(0, 0, 255));
    // Putting the frame into the mailbox and draining hands it to the session at once, so the
    // layer sees it before the test goes on.
    camera->streams.back()->mailbox()->put(frame);
    loop().drain();
  }

  std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>("cam");
  std::shared_ptr<CaptureSession> session = std::make_shared<CaptureSession>();
};

TEST_F(CaptureVideoPreviewLayerTest, AspectFillCoversTheLayerAndCutsTheOverflowingSides) {
  auto layer = CaptureVideoPreviewLayer::create(session);
  ASSERT_NE(layer, nullptr);
  layer->setFrame({0, 0, 100, 100});
  // A layer needs no display until a frame arrives; the hand-over marks it as needing one.
  EXPECT_FALSE(layer->needsDisplay());
  deliverRedBlueFrame();
  EXPECT_TRUE(layer->needsDisplay());
  layer->setVideoGravity(VideoGravity::resizeAspectFill);

  // Scaled by 50 to 200 × 100 and centred: half of each outer column falls
  // outside, so the two inner columns fill the layer (smoothed at the seam).
  Canvas canvas;
  canvas.draw(*layer);
  // The rows are near the top, middle and bottom. x 2 and 97 sit two pixels inside each edge, and
  // 25 and 75 sit in the middle of each inner column, away from the smoothed seam at 50.
  for (int y : {2, 50, 97}) {
    EXPECT_TRUE(near(canvas.pixel(2, y), 0xFFFF0000u));
    EXPECT_TRUE(near(canvas.pixel(25, y), 0xFFFF0000u));
    EXPECT_TRUE(near(canvas.pixel(75, y), 0xFF0000FFu));
    EXPECT_TRUE(near(canvas.pixel(97, y), 0xFF0000FFu));
  }
}

// With no gravity set, the 4 × 2 frame scales by min(100/4, 100/2) = 25 to 100 × 50, centred
// vertically, leaving empty bands above and below it.
TEST_F(CaptureVideoPreviewLayerTest, AspectFitLeavesBandsAndNoFrameDrawsNothing) {
  auto layer = CaptureVideoPreviewLayer::create(session);
  layer->setFrame({0, 0, 100, 100});
  Canvas before;
  before.draw(*layer);
  // Before any frame arrives, the layer draws nothing and leaves the surface zero.
  EXPECT_EQ(before.pixel(50, 50), 0u);

  deliverRedBlueFrame();
  Canvas canvas;
  canvas.draw(*layer);
  EXPECT_EQ(canvas.pixel(10, 10), 0u);  // above the picture, which spans y 25 to 75
  EXPECT_TRUE(near(canvas.pixel(10, 50), 0xFFFF0000u));
  EXPECT_TRUE(near(canvas.pixel(90, 50), 0xFF0000FFu));
  EXPECT_EQ(canvas.pixel(10, 90), 0u);
}

TEST_F(CaptureVideoPreviewLayerTest, AsksTheCameraForNoMorePixelsThanItCoversOnTheDevice) {
  auto layer = CaptureVideoPreviewLayer::create(session);
  // 37.5 × 20 points at scale 2 cover 75 × 40 device pixels; the session records this size and
  // passes it on to the stream as its target size.
  layer->setFrame({0, 0, 37.5, 20});
  Canvas canvas;
  canvas.draw(*layer, 2.0);
  EXPECT_EQ(session->previewSize(), (platform::FrameSize{75, 40}));
  EXPECT_EQ(camera->streams.back()->targetSize, (platform::FrameSize{75, 40}));
  // A camera added later hears the size as it joins.
  auto later = std::make_shared<CaptureSession>();
  // The size is set before any input exists, and addInput passes it to the new stream.
  later->setPreviewSize({10, 20});
  auto other = std::make_shared<FakeCamera>("other");
  later->addInput(platform::CaptureDeviceInput::create(other).value());
  EXPECT_EQ(other->streams.back()->targetSize, (platform::FrameSize{10, 20}));
}

TEST_F(CaptureVideoPreviewLayerTest, SnapshotOfAnMjpegFrameDecodedAtTheSizeThePreviewCoversAtScaleTwo) {
  // Eight colour bars, 1280 × 720, as a webcam's MJPEG frame.
  const std::uint32_t bars[8] = {VideoFrame::rgb(235, 235, 235), VideoFrame::rgb(235, 235, 16),
                                 VideoFrame::rgb(16, 235, 235),  VideoFrame::rgb(16, 235, 16),
                                 VideoFrame::rgb(235, 16, 235),  VideoFrame::rgb(235, 16, 16),
                                 VideoFrame::rgb(16, 16, 235),   VideoFrame::rgb(16, 16, 16)};
  VideoFrame picture(1280, 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) picture.setPixel(x, y, bars[x / 160]);
  // The bars are encoded as JPEG and then stripped of their Huffman tables, the form in which a
  // webcam sends MJPEG.
  const auto mjpeg = capture_test::withoutHuffmanTables(capture_test::encodeJpeg(picture));

  auto layer = CaptureVideoPreviewLayer::create(session);
  // 160 × 90 points at scale 2 cover 320 × 180 device pixels, which is what the first draw makes
  // the preview size.
  layer->setFrame({0, 0, 160, 90});
  layer->setVideoGravity(VideoGravity::resizeAspectFill);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 180);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 2, 2);
  const auto draw = [&] {
    platform::GraphicsContext context(cr);
    layer->drawInContext(context);
    cairo_surface_flush(surface);
  };
  draw();  // learns the size it covers: 320 × 180 device pixels
  // Decoding toward 320 × 180 gives exactly a quarter of 1280 × 720, so the frame matches the
  // surface pixel for pixel, and aspect fill neither crops nor stretches it.
  auto frame = platform::decodeJpeg(mjpeg, session->previewSize());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame.value().width(), 320);
  EXPECT_EQ(frame.value().height(), 180);
  camera->streams.back()->mailbox()->put(std::make_shared<VideoFrame>(std::move(frame).value()));
  loop().drain();
  draw();
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int bar = 0; bar < 8; ++bar) {
    // After decoding, each bar is 160 / 4 = 40 pixels wide; bar * 40 + 20 is its centre, sampled
    // on the middle row, 90.
    const int x = bar * 40 + 20;
    EXPECT_TRUE(near(reinterpret_cast<const std::uint32_t*>(data + 90 * stride)[x], bars[bar])) << "bar " << bar;
  }
  // The surface is also written as a PNG into a fresh folder; the test checks only that cairo
  // wrote it.
  const auto folder = capture_test::freshFolder("preview-snapshot");
  EXPECT_EQ(cairo_surface_write_to_png(surface, (folder / "mjpeg-preview@2x.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST_F(CaptureVideoPreviewLayerTest, ConnectionFollowsTheSessionsCameraAndItsOrientationSupport) {
  // A null session gives no layer; a session without an input gives a layer without a connection.
  EXPECT_EQ(CaptureVideoPreviewLayer::create(nullptr), nullptr);
  auto empty = CaptureVideoPreviewLayer::create(std::make_shared<CaptureSession>());
  EXPECT_EQ(empty->connection(), nullptr);

  auto layer = CaptureVideoPreviewLayer::create(session);
  ASSERT_NE(layer->connection(), nullptr);
  // The fake camera supports orientation by default, so the setter takes effect.
  EXPECT_TRUE(layer->connection()->isVideoOrientationSupported());
  layer->connection()->setVideoOrientation(platform::VideoOrientation::landscapeLeft);
  EXPECT_EQ(layer->connection()->videoOrientation(), platform::VideoOrientation::landscapeLeft);

  auto fixed = std::make_shared<FakeCamera>("fixed");
  fixed->orientationSupported = false;
  auto otherSession = std::make_shared<CaptureSession>();
  otherSession->addInput(platform::CaptureDeviceInput::create(fixed).value());
  auto fixedLayer = CaptureVideoPreviewLayer::create(otherSession);
  ASSERT_NE(fixedLayer->connection(), nullptr);
  EXPECT_FALSE(fixedLayer->connection()->isVideoOrientationSupported());
  // With orientation unsupported, the setter is ignored and the connection keeps portrait.
  fixedLayer->connection()->setVideoOrientation(platform::VideoOrientation::landscapeLeft);
  EXPECT_EQ(fixedLayer->connection()->videoOrientation(), platform::VideoOrientation::portrait);
}

}  // namespace
