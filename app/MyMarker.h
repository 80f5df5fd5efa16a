#pragma once

#include <memory>

#include "app/Place.h"
#include "platform/geo/Coordinate.h"

namespace app {

// A place's marker on the map screen: its position and the place it stands
// for (owned: the marker keeps its place alive).
class MyMarker {
 public:
  platform::Coordinate position;
  std::shared_ptr<Place> place;
};

}  // namespace app
