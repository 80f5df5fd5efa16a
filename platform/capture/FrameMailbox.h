#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/capture/VideoFrame.h"

namespace platform {

// Hands the newest frame of a camera to the main run loop. A camera thread
// puts frames at its own pace; at most one hand-over task waits on the main
// loop at a time, and it takes whatever frame is newest when it runs, so a
// slow main loop skips frames instead of queueing them and the camera thread
// never waits for the main loop.
class FrameMailbox : public std::enable_shared_from_this<FrameMailbox> {
 public:
  using Receiver = std::function<void(std::shared_ptr<const VideoFrame>)>;

  // `receiver` runs on the main loop with each frame handed over.
  static std::shared_ptr<FrameMailbox> create(Receiver receiver);

  // Any thread.
  void put(std::shared_ptr<const VideoFrame> frame);
  // Main loop: no frame reaches the receiver after this, also not one that
  // was put before.
  void close();

  explicit FrameMailbox(Receiver receiver) : receiver_(std::move(receiver)) {}

 private:
  void handOver();

  Receiver receiver_;  // main loop only
  std::mutex mutex_;
  std::shared_ptr<const VideoFrame> newest_;
  bool handOverPending_ = false;
};

}  // namespace platform
