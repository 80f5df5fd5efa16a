/*
 * Drives a frame source from the main run loop. start keeps the mailbox and delivers at once, and
 * each delivery puts a frame and schedules a timer to deliver again. Its callback holds the stream
 * only weakly, so a destroyed stream is never called.
 */
#include "platform/capture/SyntheticStream.h"

#include "platform/core/RunLoop.h"

namespace platform {

// A frame rate of zero or below falls back to 15 frames a second.
SyntheticStream::SyntheticStream(Source source, double framesPerSecond)
    : source_(std::move(source)), interval_(framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 15.0) {}

SyntheticStream::~SyntheticStream() {
  stop();
}

void SyntheticStream::start(std::shared_ptr<FrameMailbox> mailbox) {
  if (mailbox_ || !mailbox) return;
  mailbox_ = std::move(mailbox);
  deliver();
}

void SyntheticStream::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  mailbox_.reset();
}

void SyntheticStream::deliver() {
  // After stop, a timer callback already due finds no mailbox and ends the chain.
  if (!mailbox_) return;
  mailbox_->put(source_());
  timer_ = RunLoop::main().scheduleTimer(interval_, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->deliver();
  });
}

}  // namespace platform
