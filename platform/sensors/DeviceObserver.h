#pragma once

#include <vector>

#include "platform/geo/Heading.h"
#include "platform/geo/Location.h"

namespace platform {

// Receives what the device's sensors produce, on the main thread.
class DeviceObserver {
 public:
  virtual ~DeviceObserver() = default;
  virtual void deviceDidUpdateLocations(const std::vector<LocationRef>& locations) = 0;
  virtual void deviceDidUpdateHeading(const Heading& heading) = 0;
};

}  // namespace platform
