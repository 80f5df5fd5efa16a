#pragma once

#include <cstdint>

namespace platform {

// How the device is held, as the compass and the accelerometer see it. Any
// raw value may be stored (cast in); the named ones are the device's own.
enum class DeviceOrientation : std::int32_t {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 3,
  landscapeRight = 4,
  faceUp = 5,
  faceDown = 6,
};

}  // namespace platform
