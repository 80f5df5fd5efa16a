#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/capture/CaptureDeviceInput.h"
#include "platform/capture/FrameMailbox.h"
#include "platform/capture/FrameSize.h"
#include "platform/capture/VideoFrame.h"

namespace platform {

// Runs the cameras of its inputs and keeps their newest frame for previews.
// Main loop only. A session holds at most one input (one picture to show);
// destroying a running session stops it.
class CaptureSession {
 public:
  using FrameObserver = std::function<void()>;

  CaptureSession() = default;
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // False for no input, an input that belongs to a session already, an
  // input whose camera is no longer connected, or when this session has its
  // input.
  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  // Adds the input when canAddInput() allows it, else does nothing.
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return inputs_; }

  // Starts and stops the cameras. Both do nothing when already so.
  void startRunning();
  void stopRunning();
  bool isRunning() const { return running_; }

  // The largest size, in pixels, that a preview shows the frames at; the
  // cameras may scale their frames down to it. Empty: the camera's own size.
  void setPreviewSize(FrameSize size);
  FrameSize previewSize() const { return previewSize_; }

  // The newest frame since the first start, or null. It stays when the
  // session stops or the camera stops delivering.
  const std::shared_ptr<const VideoFrame>& latestFrame() const { return latestFrame_; }
  // Number of frames received so far.
  std::uint64_t frameCount() const { return frameCount_; }

  // `observer` runs after each new frame for as long as the returned token
  // is kept.
  [[nodiscard]] std::shared_ptr<FrameObserver> observeFrames(FrameObserver observer);

 private:
  void receive(std::shared_ptr<const VideoFrame> frame);

  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
  bool running_ = false;
  std::shared_ptr<FrameMailbox> mailbox_;
  std::shared_ptr<const VideoFrame> latestFrame_;
  std::uint64_t frameCount_ = 0;
  FrameSize previewSize_;
  std::vector<std::weak_ptr<FrameObserver>> observers_;
};

}  // namespace platform
