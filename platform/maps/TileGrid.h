#pragma once

#include <vector>

#include "platform/maps/MapProjection.h"
#include "platform/maps/TileSource.h"

namespace platform {

// The tiles that cover a map view under its camera: one zoom level (the
// camera's zoom rounded, held within 0 … kMaxZoom), each tile with its place
// in "tile units" of that level (one unit a tile; x unwrapped, so the world
// copies east and west of the antimeridian have their own columns).
struct TileGrid {
  static constexpr int kMaxZoom = 19;

  struct Tile {
    TileKey key;  // x wrapped into [0, 2^z)
    int column;   // unwrapped x
    int row;
  };

  int zoom = 0;
  double tileSize = MapProjection::kTileSize;  // points per tile on the view
  Point center;                                // the camera's centre in tile units
  std::vector<Tile> tiles;                     // rows top to bottom, columns left to right

  static TileGrid covering(const MapProjection& projection);
};

}  // namespace platform
