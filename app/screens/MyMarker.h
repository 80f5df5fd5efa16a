#pragma once

#include <memory>

#include "app/places/Place.h"
#include "platform/maps/Marker.h"

namespace app {

// A marker of the map screens with the place it stands for (owned: the
// marker keeps its place alive). The map screen gives each found place one;
// the detail screen's destination marker carries none.
class MyMarker : public platform::Marker {
 public:
  MyMarker() = default;

  std::shared_ptr<Place> place;
};

}  // namespace app
