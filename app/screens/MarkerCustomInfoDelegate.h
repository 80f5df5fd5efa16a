#pragma once

#include "platform/geo/Coordinate.h"

namespace app {

// Told when the direction button of a marker info window is pressed.
class MarkerCustomInfoDelegate {
 public:
  virtual ~MarkerCustomInfoDelegate() = default;
  // `position`: the coordinate of the marker the window stands for.
  virtual void didTouchMapAtPosition(const platform::Coordinate& position) = 0;
};

}  // namespace app
