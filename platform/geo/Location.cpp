/*
 * Builds shared, immutable locations and measures between them through the SurfacePoint each one
 * holds, so the ellipsoid work for a point is done once, when it is made.
 */
#include "platform/geo/Location.h"

#include "platform/core/RunLoop.h"

namespace platform {

LocationRef Location::make(Coordinate coordinate) {
  return make(coordinate, 0.0, kDefaultHorizontalAccuracy, kDefaultVerticalAccuracy, RunLoop::main().now());
}

LocationRef Location::make(Coordinate coordinate, double altitude, double horizontalAccuracy, double verticalAccuracy,
                           double timestamp) {
  return std::make_shared<const Location>(coordinate, altitude, horizontalAccuracy, verticalAccuracy, timestamp);
}

double Location::distanceFrom(const Location& other) const {
  // The arguments go from `other` to this, the direction the header promises.
  return geodesicDistance(other.point_, point_);
}

}  // namespace platform
