#pragma once

#include <vector>

#include "platform/geo/Heading.h"
#include "platform/geo/Location.h"

namespace platform {

class LocationManager;

// Receives a location manager's updates on the main thread. Both operations
// are optional: the defaults do nothing.
class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  // A batch of one or more fixes, oldest first.
  virtual void locationManagerDidUpdateLocations(LocationManager& /*manager*/,
                                                 const std::vector<LocationRef>& /*locations*/) {}
  virtual void locationManagerDidUpdateHeading(LocationManager& /*manager*/, const Heading& /*heading*/) {}
};

}  // namespace platform
