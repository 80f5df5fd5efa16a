#pragma once

#include "platform/sensors/Acceleration.h"
#include "platform/sensors/DeviceOrientation.h"

namespace platform {

// How far the device's camera looks up, in radians, from the gravity its
// accelerometer reads and the way it is held (`orientation`, which follows
// the interface): 0 when it stands upright in that orientation, positive
// looking up, negative looking down. Held flat or in an unknown way the
// angle is taken as 0, which reads a quarter turn (pi / 2). The AR view's
// tracking and the synthetic camera both measure the pitch with this, so
// the camera's picture tilts exactly as the labels over it do.
double devicePitch(const Acceleration& gravity, DeviceOrientation orientation);

}  // namespace platform
