#pragma once

#include <memory>

#include "platform/capture/FrameMailbox.h"
#include "platform/capture/FrameSize.h"

namespace platform {

// An opened camera. Between start() and stop() it puts its frames into the
// mailbox, from whatever thread it captures on. A camera that stops
// delivering (unplugged, broken) just puts nothing more.
class FrameStream {
 public:
  virtual ~FrameStream() = default;

  // Main loop. Starting a running stream does nothing.
  virtual void start(std::shared_ptr<FrameMailbox> mailbox) = 0;
  // Main loop. When it returns, the stream puts no more frames. Stopping a
  // stopped stream does nothing.
  virtual void stop() = 0;
  // Main loop. The size the frames are shown at, in pixels: a stream may
  // scale its frames down as far as they still cover it. Streams that make
  // their pictures at one size ignore it.
  virtual void setTargetSize(FrameSize /*size*/) {}
};

}  // namespace platform
