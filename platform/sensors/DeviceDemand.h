#pragma once

#include <optional>

namespace platform {

// What the program currently wants of a device's sensors, so that a source
// of real readings runs only while someone listens. Location managers and
// motion managers tell their device when they start and stop.
struct DeviceDemand {
  // Present while some manager updates locations: the finest accuracy asked
  // for, in metres (negative: the best the device can do).
  std::optional<double> locationAccuracy;
  bool heading = false;
  bool accelerometer = false;

  friend bool operator==(const DeviceDemand&, const DeviceDemand&) = default;
};

}  // namespace platform
