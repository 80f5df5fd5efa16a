#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace platform {

class GestureRecognizer;
class ViewController;

// The root of a view tree on the screen. It shows its root view controller's
// view (sized to the window, following its size), delivers touches from the
// host and runs pending layout passes on the main run loop.
class Window : public View {
 public:
  explicit Window(const Rect& frame = {});

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);
  // Shows the root view controller's view (with its appearance calls).
  void makeKeyAndVisible();
  bool isVisible() const { return visible_; }

  // One finger from the host, in window coordinates. A press hit-tests the
  // view tree; the gesture recognisers of the hit view and of its ancestors see
  // each phase first, then the hit view (and its responder chain) does.
  void sendTouch(TouchPhase phase, Point location, double timestamp);
  // A mouse-wheel turn from the host at `location` (window coordinates): the
  // view under it, then its parents in turn, until one uses it.
  void sendScrollWheel(Point location, double deltaX, double deltaY);
  bool isTracking() const { return active_.has_value(); }
  // Cancels the current touch in its view (a gesture recogniser has taken it).
  void cancelTouchesInView();

  // Runs layoutIfNeeded() on the main loop once, however often it is asked before.
  void scheduleLayout();

  std::shared_ptr<Responder> nextResponder() const override { return nullptr; }

 private:
  struct ActiveTouch {
    std::shared_ptr<Touch> touch;
    std::shared_ptr<View> view;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    bool viewCancelled = false;
  };

  std::shared_ptr<ViewController> root_;
  bool visible_ = false;
  bool layoutScheduled_ = false;
  std::optional<ActiveTouch> active_;
};

}  // namespace platform
