#pragma once

#include <string>
#include <vector>

#include "platform/geo/Coordinate.h"

namespace standin {

// A point in metres east and north of kDemoLocation, on the ground.
struct GroundPoint {
  double east = 0.0;
  double north = 0.0;
};

struct GroundBox {
  double west = 0.0;
  double south = 0.0;
  double east = 0.0;
  double north = 0.0;
  bool overlaps(const GroundBox& other) const {
    return west <= other.east && other.west <= east && south <= other.north && other.south <= north;
  }
};

// An ellipse on the ground, turned by `angle` radians anticlockwise.
struct GroundEllipse {
  GroundPoint centre;
  double radiusEast = 0.0;
  double radiusNorth = 0.0;
  double angle = 0.0;
  bool contains(GroundPoint point) const;
  GroundBox box() const;
};

// The stand-in's own town around kDemoLocation, made from fixed numbers so
// every run draws the same map: a street grid, gently bent and turned, whose
// cells are blocks or small parks; every sixth street a main road; a river
// winding west to east south of the centre, crossed only by main roads; two
// large parks, one with a lake. It covers about 12 km around the centre;
// beyond lies open land.
class MapData {
 public:
  enum class BlockKind { built, park };
  struct Block {
    GroundPoint corners[4];
    BlockKind kind = BlockKind::built;
    double shade = 0.0;  // 0 … 1, a small variation of the built colour
  };
  // A run of one grid line between two breaks (river banks, park edges).
  // `firstSegment` numbers its first segment along the whole line, so that
  // every tile puts the line's labels in the same places.
  struct Street {
    std::vector<GroundPoint> points;
    bool main = false;
    std::string name;
    int firstSegment = 0;
  };

  static const MapData& shared();

  // Blocks and streets that may show within `box`; main roads only unless `minor`.
  std::vector<Block> blocks(const GroundBox& box) const;
  std::vector<Street> streets(const GroundBox& box, bool minor) const;
  // The river's centre line, west to east, and its width in metres.
  const std::vector<GroundPoint>& riverLine() const { return river_; }
  static constexpr double kRiverWidth = 230.0;
  const std::vector<GroundEllipse>& parks() const { return parks_; }
  const std::vector<GroundEllipse>& lakes() const { return lakes_; }
  // Where the streets are.
  GroundBox townBox() const;

  // The name of the street along grid line `index`, running roughly north
  // to south when `northward`, else west to east.
  static std::string streetName(bool northward, int index);

  static GroundPoint ground(const platform::Coordinate& coordinate);
  static platform::Coordinate coordinate(GroundPoint point);

 private:
  MapData();
  GroundPoint corner(int i, int j) const;
  bool nearRiver(GroundPoint point, double margin) const;
  bool inLargePark(GroundPoint point) const;
  bool blockIsSkipped(int i, int j) const;
  void indexRange(const GroundBox& box, int& iLow, int& iHigh, int& jLow, int& jHigh) const;

  std::vector<GroundPoint> river_;
  double riverSouth_ = 1e300;  // the extent of the centre line
  double riverNorth_ = -1e300;
  std::vector<GroundEllipse> parks_;
  std::vector<GroundEllipse> lakes_;
};

}  // namespace standin
