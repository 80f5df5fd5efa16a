/*
 * Installs the root controller's view once the window is visible, and routes one host touch at a
 * time. The gesture recognisers gathered at the press see each phase before the hit view does. An
 * ActiveTouch record lives from began until ended or cancelled; cancelTouchesInView flags that
 * record so the view gets no further phases. scheduleLayout folds any number of layout requests
 * into one posted run-loop task.
 */
#include "platform/ui/Window.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace platform {

Window::Window(const Rect& frame) : View(frame) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  // Returning for the same controller keeps its view from being removed and re-added with a second
  // round of appearance calls.
  if (controller == root_) return;
  if (root_ && root_->isViewLoaded()) root_->viewIfLoaded()->removeFromSuperview();
  root_ = std::move(controller);
  if (root_ && visible_) {
    auto view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(Autoresizing::flexibleWidth | Autoresizing::flexibleHeight);
    // The unanimated begin/end pair brackets the add and the first layout pass, giving
    // will-appear, then layout, then did-appear.
    root_->beginAppearanceTransition(true, false);
    addSubview(view);
    layoutIfNeeded();
    root_->endAppearanceTransition();
  }
}

void Window::makeKeyAndVisible() {
  if (visible_) return;
  visible_ = true;
  if (!root_) return;
  // root_ is cleared before the call so the equal-controller check in setRootViewController does
  // not return early, and the stored controller's view gets installed now.
  auto root = root_;
  root_.reset();
  setRootViewController(root);
}

void Window::scheduleLayout() {
  // Further calls before the posted task runs do nothing, so they lead to a single layoutIfNeeded.
  if (layoutScheduled_) return;
  layoutScheduled_ = true;
  // The task holds the window weakly, so a window freed before it runs is skipped. This requires
  // the window to be owned by a shared_ptr.
  std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(shared_from_this());
  RunLoop::main().post([weak] {
    if (auto window = weak.lock()) {
      window->layoutScheduled_ = false;
      window->layoutIfNeeded();
    }
  });
}

void Window::sendScrollWheel(Point location, double deltaX, double deltaY) {
  // Each view gets the location in its own coordinates. The first whose scrollWheel returns true
  // ends the walk; if none does, the turn is dropped.
  for (auto view = hitTest(location, nullptr); view; view = view->superview()) {
    if (view->scrollWheel(view->convertPointFrom(location, nullptr), deltaX, deltaY)) return;
  }
}

void Window::sendTouch(TouchPhase phase, Point location, double timestamp) {
  if (phase == TouchPhase::began) {
    if (active_) return;  // one finger at a time
    ActiveTouch active;
    active.touch = std::make_shared<Touch>();
    active.touch->locationInWindow = location;
    active.touch->previousLocationInWindow = location;
    active.touch->window = std::static_pointer_cast<Window>(shared_from_this());
    active.view = hitTest(location, nullptr);
    active.touch->view = active.view;
    // Recognisers are collected once, at the press, and they alone receive every later phase of
    // this touch.
    for (auto v = active.view; v; v = v->superview()) {
      for (const auto& recognizer : v->gestureRecognizers()) {
        if (recognizer->isEnabled()) active.recognizers.push_back(recognizer);
      }
    }
    active_ = std::move(active);
  }
  if (!active_) return;
  // Handlers may end the touch (and so this record) from inside: work on a copy.
  ActiveTouch active = *active_;
  Touch& touch = *active.touch;
  if (phase != TouchPhase::began) {
    touch.previousLocationInWindow = touch.locationInWindow;
    touch.locationInWindow = location;
  }
  touch.phase = phase;
  touch.timestamp = timestamp;
  Event event{timestamp, {active.touch}};
  const TouchSet& touches = event.touches;

  for (const auto& recognizer : active.recognizers) {
    switch (phase) {
      case TouchPhase::began:
        recognizer->touchesBegan(touches, event);
        break;
      case TouchPhase::moved:
      case TouchPhase::stationary:
        recognizer->touchesMoved(touches, event);
        break;
      case TouchPhase::ended:
        recognizer->touchesEnded(touches, event);
        break;
      case TouchPhase::cancelled:
        recognizer->touchesCancelled(touches, event);
        break;
    }
  }
  // This reads active_ rather than the copy, because a recogniser may have called
  // cancelTouchesInView in the loop above. If a handler ended the touch, active_ is empty and the
  // view still gets the phase.
  bool cancelled = active_ && active_->viewCancelled;
  if (active.view && !cancelled) {
    switch (phase) {
      case TouchPhase::began:
        active.view->touchesBegan(touches, &event);
        break;
      case TouchPhase::moved:
      case TouchPhase::stationary:
        active.view->touchesMoved(touches, &event);
        break;
      case TouchPhase::ended:
        active.view->touchesEnded(touches, &event);
        break;
      case TouchPhase::cancelled:
        active.view->touchesCancelled(touches, &event);
        break;
    }
  }
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
    for (const auto& recognizer : active.recognizers) recognizer->reset();
    active_.reset();
  }
}

void Window::cancelTouchesInView() {
  // This runs once per touch; the flag also makes sendTouch skip the view for the remaining
  // phases.
  if (!active_ || active_->viewCancelled) return;
  active_->viewCancelled = true;
  auto touch = active_->touch;
  auto view = active_->view;
  if (!view) return;
  touch->phase = TouchPhase::cancelled;
  Event event{touch->timestamp, {touch}};
  view->touchesCancelled(event.touches, &event);
}

}  // namespace platform
