#pragma once

#include <memory>

#include "platform/capture/CaptureConnection.h"
#include "platform/capture/CaptureSession.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

namespace platform {

// How the picture fills a preview layer.
enum class VideoGravity {
  resize,            // stretched to the bounds
  resizeAspect,      // whole picture visible, aspect kept, centred
  resizeAspectFill,  // bounds covered, aspect kept, centred, overflow cut off
};

// A layer that shows the newest frame of a capture session. It asks for a
// redraw with every new frame; with no frame yet it draws nothing, so what
// lies beneath shows. Frames are drawn upright: both kinds of camera deliver
// pictures that are upright for the screen already.
class CaptureVideoPreviewLayer : public Layer {
 public:
  // Null when there is no session.
  static std::shared_ptr<CaptureVideoPreviewLayer> create(std::shared_ptr<CaptureSession> session);

  const std::shared_ptr<CaptureSession>& session() const { return session_; }
  VideoGravity videoGravity() const { return videoGravity_; }
  void setVideoGravity(VideoGravity gravity);
  // The link to the session's camera; null while the session has no input.
  std::shared_ptr<CaptureConnection> connection();

  void drawInContext(GraphicsContext& context) override;

  explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session);

 private:
  // The session's newest frame as an image, converted once per frame.
  ImageRef currentImage();

  std::shared_ptr<CaptureSession> session_;
  std::shared_ptr<CaptureSession::FrameObserver> frameObservation_;
  std::shared_ptr<CaptureConnection> connection_;
  VideoGravity videoGravity_ = VideoGravity::resizeAspect;
  std::shared_ptr<const VideoFrame> imageFrame_;  // the frame `image_` shows
  ImageRef image_;
};

}  // namespace platform
