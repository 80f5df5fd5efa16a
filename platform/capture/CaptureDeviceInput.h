#pragma once

#include <memory>

#include "platform/capture/CaptureDevice.h"
#include "platform/capture/FrameStream.h"
#include "platform/core/Result.h"

namespace platform {

// A camera opened as the source of a capture session.
class CaptureDeviceInput {
 public:
  // Opens `device`; the platform's error when there is no device or it
  // cannot be opened.
  static Result<std::shared_ptr<CaptureDeviceInput>> create(const std::shared_ptr<CaptureDevice>& device);

  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  FrameStream& stream() const { return *stream_; }
  // Whether a session holds this input; an input serves one session.
  bool inSession() const { return inSession_; }

  CaptureDeviceInput(std::shared_ptr<CaptureDevice> device, std::shared_ptr<FrameStream> stream)
      : device_(std::move(device)), stream_(std::move(stream)) {}

 private:
  friend class CaptureSession;
  void setInSession(bool value) { inSession_ = value; }

  std::shared_ptr<CaptureDevice> device_;
  std::shared_ptr<FrameStream> stream_;
  bool inSession_ = false;
};

}  // namespace platform
