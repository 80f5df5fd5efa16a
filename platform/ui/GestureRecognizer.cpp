/*
 * These are the base recogniser steps. The touch callbacks only record the first touch's window
 * location, and subclasses call setState to move through the states. setState then sends the
 * actions, and on began it may first cancel the view's touches.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/Decoder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform {

GestureRecognizer::GestureRecognizer(Decoder& decoder) {
  // A key that is absent or of the wrong form keeps the defaults, which are enabled and cancelling
  // touches.
  if (auto enabled = decoder.decodeBool("enabled")) enabled_ = *enabled;
  if (auto cancels = decoder.decodeBool("cancelsTouchesInView")) cancelsTouchesInView_ = *cancels;
}

void GestureRecognizer::addAction(std::function<void(GestureRecognizer&)> action) {
  // The only sender passed in here is the recogniser itself, through setState, so the downcast
  // holds.
  actions_.add([action = std::move(action)](Object& sender) { action(static_cast<GestureRecognizer&>(sender)); });
}

Point GestureRecognizer::locationInView(const View* view) const {
  if (view == nullptr) return location_;
  return view->convertPointFrom(location_, nullptr);
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  if (!touches.empty()) location_ = touches.front()->locationInWindow;
}

void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  if (!touches.empty()) location_ = touches.front()->locationInWindow;
}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
  if (!touches.empty()) location_ = touches.front()->locationInWindow;
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  // A gesture under way ends as cancelled and sends its actions. One still possible becomes
  // failed, which sends none. Ended, cancelled and failed stay as they are.
  if (state_ == GestureRecognizerState::began || state_ == GestureRecognizerState::changed) {
    setState(GestureRecognizerState::cancelled);
  } else if (state_ == GestureRecognizerState::possible) {
    setState(GestureRecognizerState::failed);
  }
}

void GestureRecognizer::reset() {
  state_ = GestureRecognizerState::possible;
}

void GestureRecognizer::setState(GestureRecognizerState state) {
  state_ = state;
  if (state == GestureRecognizerState::possible || state == GestureRecognizerState::failed) return;
  // The view's touches are cancelled before the actions run, and only on the move to began.
  if (state == GestureRecognizerState::began && cancelsTouchesInView_) {
    if (auto v = view()) {
      if (auto w = v->window()) w->cancelTouchesInView();
    }
  }
  // This holds a reference so that the recogniser outlives the send, even if an action drops its
  // last owner.
  auto keep = shared_from_this();
  actions_.send(*this);
}

}  // namespace platform
