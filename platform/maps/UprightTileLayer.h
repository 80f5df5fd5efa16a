#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/maps/NearestAffineCopy.h"
#include "platform/maps/TileGrid.h"

namespace platform {

class TileSource;

// The tiles of a map's grid as one upright picture, a pixel for each tile
// pixel, kept while the grid and the tiles at hand stay the same: a turning
// map copies it turned onto its pixels each frame instead of drawing every
// tile turned. Rebuilt when a row or column of tiles comes into view or goes,
// or a tile arrives.
class UprightTileLayer {
 public:
  UprightTileLayer() = default;
  ~UprightTileLayer();
  UprightTileLayer(const UprightTileLayer&) = delete;
  UprightTileLayer& operator=(const UprightTileLayer&) = delete;

  // Pictures larger than this many pixels a side are not made.
  static constexpr int kMaxSide = 8192;

  // The picture of `grid`'s tiles from `source` as they were at
  // `tilesVersion`; drawn anew by `drawCells` (on a context in the grid's
  // tile units, over a clear picture) when any of them changed. Null when
  // the grid has no tiles or is too large for a picture.
  const PixelRows* picture(const TileGrid& grid, const TileSource* source, std::uint64_t tilesVersion,
                           const std::function<void(cairo_t*)>& drawCells);
  // From the grid's tile units to the picture's pixels (the last picture's grid).
  cairo_matrix_t tileToPicture() const;

 private:
  struct Key {
    int zoom = 0;
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
    const TileSource* source = nullptr;
    std::uint64_t tilesVersion = 0;
    bool operator==(const Key&) const = default;
  };

  std::vector<unsigned char> pixels_;  // the surface's
  cairo_surface_t* surface_ = nullptr;
  std::optional<Key> key_;
  PixelRows rows_;
};

}  // namespace platform
