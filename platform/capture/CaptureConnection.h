#pragma once

namespace platform {

// How the picture of a preview is turned for the screen; the raw numbers
// are those of the interface orientations.
enum class VideoOrientation : int { portrait = 1, portraitUpsideDown = 2, landscapeRight = 3, landscapeLeft = 4 };

// The link from a session's camera to a preview layer.
class CaptureConnection {
 public:
  explicit CaptureConnection(bool supportsVideoOrientation) : supportsVideoOrientation_(supportsVideoOrientation) {}

  bool isVideoOrientationSupported() const { return supportsVideoOrientation_; }
  // Ignored when the connection does not support it. A raw number outside
  // the four orientations is kept as it is.
  void setVideoOrientation(VideoOrientation orientation) {
    if (supportsVideoOrientation_) videoOrientation_ = orientation;
  }
  VideoOrientation videoOrientation() const { return videoOrientation_; }

 private:
  bool supportsVideoOrientation_;
  VideoOrientation videoOrientation_ = VideoOrientation::portrait;
};

}  // namespace platform
