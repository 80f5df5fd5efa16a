#pragma once

#include <functional>
#include <memory>

#include "platform/capture/FrameStream.h"
#include "platform/core/Timer.h"

namespace platform {

// Puts a picture into its mailbox at start and then every 1 / framesPerSecond
// seconds of run-loop time, until stopped: the one its source gives at that
// moment (a still picture's source gives the same one each time).
class SyntheticStream final : public FrameStream, public std::enable_shared_from_this<SyntheticStream> {
 public:
  using Source = std::function<std::shared_ptr<const VideoFrame>()>;

  // `source` runs on the main loop for every frame.
  SyntheticStream(Source source, double framesPerSecond);
  ~SyntheticStream() override;

  void start(std::shared_ptr<FrameMailbox> mailbox) override;
  void stop() override;

 private:
  void deliver();

  Source source_;
  double interval_;
  std::shared_ptr<FrameMailbox> mailbox_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
