#include "platform/capture/CaptureVideoPreviewLayer.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ui/ContentMode.h"
#include "platform/ui/GraphicsContext.h"

namespace platform {

namespace {

ContentMode contentMode(VideoGravity gravity) {
  switch (gravity) {
    case VideoGravity::resize:
      return ContentMode::scaleToFill;
    case VideoGravity::resizeAspect:
      return ContentMode::scaleAspectFit;
    case VideoGravity::resizeAspectFill:
      return ContentMode::scaleAspectFill;
  }
  return ContentMode::scaleAspectFit;
}

}  // namespace

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::create(std::shared_ptr<CaptureSession> session) {
  if (!session) return nullptr;
  return std::make_shared<CaptureVideoPreviewLayer>(std::move(session));
}

CaptureVideoPreviewLayer::CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session)
    : session_(std::move(session)) {
  // The observation lives as long as the layer, so `this` is never stale.
  frameObservation_ = session_->observeFrames([this] { setNeedsDisplay(); });
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity gravity) {
  if (gravity == videoGravity_) return;
  videoGravity_ = gravity;
  setNeedsDisplay();
}

std::shared_ptr<CaptureConnection> CaptureVideoPreviewLayer::connection() {
  if (!connection_ && !session_->inputs().empty())
    connection_ = std::make_shared<CaptureConnection>(session_->inputs().front()->device()->supportsVideoOrientation());
  return connection_;
}

ImageRef CaptureVideoPreviewLayer::currentImage() {
  const auto& frame = session_->latestFrame();
  if (frame != imageFrame_) {
    imageFrame_ = frame;
    image_.reset();
    if (frame && !frame->empty()) {
      // Frame words are opaque 0xAARRGGBB, which is the image's premultiplied layout as it is.
      const int stride = frame->width() * 4;
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(frame->height()));
      std::memcpy(pixels.data(), frame->data(), pixels.size());
      image_ = Image::fromPixels(frame->width(), frame->height(), stride, std::move(pixels));
    }
  }
  return image_;
}

void CaptureVideoPreviewLayer::drawInContext(GraphicsContext& context) {
  // The camera need not deliver more pixels than this layer covers on the
  // device; the size follows layout and the device's scale.
  double width = bounds().size.width;
  double height = bounds().size.height;
  cairo_user_to_device_distance(context.cairo(), &width, &height);
  session_->setPreviewSize(
      {static_cast<int>(std::ceil(std::fabs(width))), static_cast<int>(std::ceil(std::fabs(height)))});
  if (auto image = currentImage()) context.drawImage(*image, bounds(), contentMode(videoGravity_));
}

}  // namespace platform
