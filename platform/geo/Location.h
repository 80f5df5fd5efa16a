#pragma once

#include <memory>

#include "platform/geo/Coordinate.h"
#include "platform/geo/Geodesic.h"

namespace platform {

class Location;
// Locations are immutable and shared by reference.
using LocationRef = std::shared_ptr<const Location>;

// A position fix: where, how high, how sure, and when.
class Location {
 public:
  // Accuracies of a location made from a coordinate alone.
  static constexpr double kDefaultHorizontalAccuracy = 0.0;
  static constexpr double kDefaultVerticalAccuracy = -1.0;

  // A location at `coordinate`, altitude 0, default accuracies, dated now
  // by the main run loop's clock. Any thread may make one.
  static LocationRef make(Coordinate coordinate);
  static LocationRef make(Coordinate coordinate, double altitude, double horizontalAccuracy, double verticalAccuracy,
                          double timestamp);

  Location(Coordinate coordinate, double altitude, double horizontalAccuracy, double verticalAccuracy, double timestamp)
      : point_(coordinate),
        altitude_(altitude),
        horizontalAccuracy_(horizontalAccuracy),
        verticalAccuracy_(verticalAccuracy),
        timestamp_(timestamp) {}

  const Coordinate& coordinate() const { return point_.coordinate(); }
  // Metres above sea level.
  double altitude() const { return altitude_; }
  // Metres; negative when invalid.
  double horizontalAccuracy() const { return horizontalAccuracy_; }
  // Metres; negative when invalid.
  double verticalAccuracy() const { return verticalAccuracy_; }
  // Seconds since 1970.
  double timestamp() const { return timestamp_; }

  // Metres along the earth's surface (WGS84 geodesic) from `other` to this.
  double distanceFrom(const Location& other) const;

 private:
  SurfacePoint point_;
  double altitude_;
  double horizontalAccuracy_;
  double verticalAccuracy_;
  double timestamp_;
};

}  // namespace platform
