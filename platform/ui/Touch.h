#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform {

class View;
class Window;

enum class TouchPhase { began = 0, moved = 1, stationary = 2, ended = 3, cancelled = 4 };

// One finger on the screen (the mouse in the window host), from press to release.
class Touch {
 public:
  TouchPhase phase = TouchPhase::began;
  double timestamp = 0.0;  // monotonic seconds
  Point locationInWindow;
  Point previousLocationInWindow;
  std::weak_ptr<View> view;  // the view the touch began in
  std::weak_ptr<Window> window;

  // The touch's location in `view`'s coordinates (window coordinates when null).
  Point locationInView(const View* inView) const;
  Point previousLocationInView(const View* inView) const;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

// The touch event that carries a set of touches to the responders.
struct Event {
  double timestamp = 0.0;
  TouchSet touches;
};

}  // namespace platform
