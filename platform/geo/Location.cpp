#include "platform/geo/Location.h"

#include <GeographicLib/Geodesic.hpp>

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
  return geodesicDistance(other.coordinate_, coordinate_);
}

double geodesicDistance(const Coordinate& from, const Coordinate& to) {
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, metres);
  return metres;
}

}  // namespace platform
