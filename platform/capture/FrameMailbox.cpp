/*
 * Carries frames from any thread to the main loop and keeps only the newest: put() stores a frame
 * and posts at most one hand-over at a time, handOver() takes and clears it on the main loop, and
 * close() stops any further delivery.
 */
#include "platform/capture/FrameMailbox.h"

#include "platform/core/RunLoop.h"

namespace platform {

std::shared_ptr<FrameMailbox> FrameMailbox::create(Receiver receiver) {
  return std::make_shared<FrameMailbox>(std::move(receiver));
}

void FrameMailbox::put(std::shared_ptr<const VideoFrame> frame) {
  if (!frame) return;
  {
    std::lock_guard lock(mutex_);
    newest_ = std::move(frame);
    // While a hand-over is pending, a newer frame only replaces the stored one, so frames the main
    // loop has not yet taken are dropped.
    if (handOverPending_) return;
    handOverPending_ = true;
  }
  RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->handOver();
  });
}

void FrameMailbox::close() {
  receiver_ = nullptr;
  std::lock_guard lock(mutex_);
  newest_.reset();
}

void FrameMailbox::handOver() {
  std::shared_ptr<const VideoFrame> frame;
  {
    std::lock_guard lock(mutex_);
    frame = std::move(newest_);
    handOverPending_ = false;
  }
  if (frame && receiver_) receiver_(std::move(frame));
}

}  // namespace platform
