#include "platform/sensors/DevicePitch.h"

#include <cmath>
#include <numbers>

namespace platform {

double devicePitch(const Acceleration& gravity, DeviceOrientation orientation) {
  // The edge that is up on the screen: the top edge (y) in portrait, the
  // bottom edge upside down, the right (x) or the left edge in landscape.
  double angle = 0.0;
  switch (orientation) {
    case DeviceOrientation::portrait:
      angle = std::atan2(gravity.y, gravity.z);
      break;
    case DeviceOrientation::portraitUpsideDown:
      angle = std::atan2(-gravity.y, gravity.z);
      break;
    case DeviceOrientation::landscapeLeft:
      angle = std::atan2(gravity.x, gravity.z);
      break;
    case DeviceOrientation::landscapeRight:
      angle = std::atan2(-gravity.x, gravity.z);
      break;
    default:
      break;
  }
  return angle + std::numbers::pi / 2.0;
}

}  // namespace platform
