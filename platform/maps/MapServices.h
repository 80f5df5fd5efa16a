#pragma once

#include <memory>

#include "platform/maps/ApiKeyRegistration.h"

namespace platform {

class TileSource;

// The map view component's services: its key registration comes before the
// first map view, and the tile source new map views draw from.
class MapServices : public ApiKeyRegistration<MapServices> {
 public:
  // Main loop only. Map views made afterwards take this source; null leaves
  // them without tiles (a neutral background with a graticule).
  static void setTileSource(std::shared_ptr<TileSource> source);
  static const std::shared_ptr<TileSource>& tileSource();
};

}  // namespace platform
