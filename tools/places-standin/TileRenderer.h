#pragma once

#include <string>

namespace standin {

// Zoom levels the stand-in draws: 0 to this.
inline constexpr int kMaximumTileZoom = 19;
inline constexpr int kTileSize = 256;

// True when z is 0 … kMaximumTileZoom and x, y are 0 … 2^z - 1.
bool isTileInRange(long z, long x, long y);

// PNG bytes of tile z/x/y (XYZ scheme, 256 x 256 pixels) of the stand-in's
// map (MapData); empty when the tile is out of range. Drawn once, then kept
// (the last 1024 tiles drawn). Thread-safe.
std::string tilePng(int z, int x, int y);

// The same tile drawn afresh, without the kept copies.
std::string renderTilePng(int z, int x, int y);

}  // namespace standin
