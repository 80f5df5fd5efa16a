#pragma once

#include <memory>

#include "platform/capture/FrameStream.h"
#include "platform/core/Timer.h"

namespace platform {

// Puts the same picture into its mailbox at start and then every
// 1 / framesPerSecond seconds of run-loop time, until stopped.
class SyntheticStream final : public FrameStream, public std::enable_shared_from_this<SyntheticStream> {
 public:
  SyntheticStream(std::shared_ptr<const VideoFrame> picture, double framesPerSecond);
  ~SyntheticStream() override;

  void start(std::shared_ptr<FrameMailbox> mailbox) override;
  void stop() override;

 private:
  void deliver();

  std::shared_ptr<const VideoFrame> picture_;
  double interval_;
  std::shared_ptr<FrameMailbox> mailbox_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
