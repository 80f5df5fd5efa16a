/*
 * Drives the long-press states from touch callbacks. touchesBegan records the start point and arms
 * a main run loop timer, which moves a still-possible recogniser to began. Moving past
 * allowableMovement_ or lifting first fails it; after it began, moves report changed and lifting
 * reports ended. Every exit path stops the timer, so a stale timer never fires into a later
 * gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/ui/Decoder.h"

namespace platform {

LongPressGestureRecognizer::LongPressGestureRecognizer(Decoder& decoder) : GestureRecognizer(decoder) {
  if (auto duration = decoder.decodeDouble("minimumPressDuration")) minimumPressDuration_ = *duration;
  if (auto movement = decoder.decodeDouble("allowableMovement")) allowableMovement_ = *movement;
}

// The timer's callback holds only a weak pointer, yet it is invalidated so it does not keep
// running.
LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  stopTimer();
}

void LongPressGestureRecognizer::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
  GestureRecognizer::touchesBegan(touches, event);
  // Only a recogniser still deciding arms the timer; the first touch of the set sets the start
  // point.
  if (state() != GestureRecognizerState::possible || touches.empty()) return;
  start_ = touches.front()->locationInWindow;
  stopTimer();
  // A weak capture keeps the scheduled callback from owning the recogniser.
  std::weak_ptr<LongPressGestureRecognizer> weak = weakAs<LongPressGestureRecognizer>();
  timer_ = RunLoop::main().scheduleTimer(minimumPressDuration_, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Cleared first so a later stopTimer() does not invalidate a timer that has already fired.
    self->timer_.reset();
    if (self->state() == GestureRecognizerState::possible) self->setState(GestureRecognizerState::began);
  });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
  GestureRecognizer::touchesMoved(touches, event);
  if (touches.empty()) return;
  if (state() == GestureRecognizerState::possible) {
    Point p = touches.front()->locationInWindow;
    // Distance is measured in window coordinates from the start point, e.g. a move of (6, 8) is 10
    // points, not more than the default 10, so it stays possible.
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
      stopTimer();
      setState(GestureRecognizerState::failed);
    }
  } else if (state() == GestureRecognizerState::began || state() == GestureRecognizerState::changed) {
    setState(GestureRecognizerState::changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
  GestureRecognizer::touchesEnded(touches, event);
  // Lifted before the timer fired, the press fails.
  stopTimer();
  if (state() == GestureRecognizerState::possible) {
    setState(GestureRecognizerState::failed);
  } else if (state() == GestureRecognizerState::began || state() == GestureRecognizerState::changed) {
    setState(GestureRecognizerState::ended);
  }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
  // Stopped before the base handles the cancel, so the timer cannot begin the gesture after it.
  stopTimer();
  GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset() {
  stopTimer();
  GestureRecognizer::reset();
}

}  // namespace platform
