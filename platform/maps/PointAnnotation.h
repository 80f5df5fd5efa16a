#pragma once

#include <string>

#include "platform/maps/Marker.h"

namespace platform {

// A titled point on an annotation map, drawn as the map's pin.
class PointAnnotation : public Marker {
 public:
  PointAnnotation() = default;
  PointAnnotation(const Coordinate& coordinate, std::string title) {
    setPosition(coordinate);
    setTitle(std::move(title));
  }

  Coordinate coordinate() const { return position(); }
  void setCoordinate(const Coordinate& coordinate) { setPosition(coordinate); }
};

}  // namespace platform
