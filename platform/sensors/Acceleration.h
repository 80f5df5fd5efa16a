#pragma once

namespace platform {

// Acceleration in units of gravity, gravity included, on the device's axes:
// x towards the right edge and y towards the top edge in portrait, z out of
// the screen. A device standing upright in portrait reads about (0, -1, 0).
struct Acceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  friend bool operator==(const Acceleration&, const Acceleration&) = default;
};

// One accelerometer sample.
struct AccelerometerData {
  Acceleration acceleration;
  double timestamp = 0.0;  // seconds since 1970
};

}  // namespace platform
