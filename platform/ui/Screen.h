#pragma once

#include "platform/ui/Geometry.h"

namespace platform {

// The device screen: its bounds in points (in the current interface
// orientation, so a rotation to landscape swaps width and height) and the
// pixels per point. The host sets both.
class Screen {
 public:
  static Screen& main();

  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds) { bounds_ = bounds; }
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }

 private:
  Rect bounds_{0.0, 0.0, 375.0, 667.0};
  double scale_ = 1.0;
};

}  // namespace platform
