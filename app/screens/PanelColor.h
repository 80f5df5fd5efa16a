#pragma once

#include "platform/ui/Color.h"

namespace app {

// The colour of the panels over the map and the camera picture (AR labels,
// the marker info window, the detail panel), drawn with corner radius
// kPanelCornerRadius.
inline platform::Color panelColor() {
  return {62.0 / 255.0, 92.0 / 255.0, 111.0 / 255.0, 0.9};
}
inline constexpr double kPanelCornerRadius = 4.0;

}  // namespace app
