/*
 * Generates a fixed synthetic town around the demo location, in metres east and north. It has a
 * jittered, bent and rotated street grid, a river meandering west to east, and large parks and
 * lakes as rotated ellipses. Each grid corner and block value comes from unitHash of its indices,
 * so any box can ask for blocks or streets without a stored grid; indexRange maps a box to the
 * grid indices that may touch it. Blocks over a large park or by the river are left out, and minor
 * streets break there while main roads continue. shared() builds the river and ellipses once.
 */
#include "tools/places-standin/MapData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/places-standin/FixturePlaces.h"

namespace standin {

namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSpacing = 140.0;  // between streets, before jitter
constexpr int kExtent = 86;         // grid lines on each side of the centre
constexpr int kMainEvery = 6;
constexpr double kGridTurn = 0.21;  // radians
constexpr double kBend = 24.0;      // metres the grid is bent by

// Mixes both indices and the salt into 64 bits with multiply and xor-shift rounds, keeps the top
// 53 bits and divides by 2^53. The result lies in [0, 1) and is the same for the same inputs on
// every run.
double unitHash(std::int64_t a, std::int64_t b, std::uint64_t salt) {
  std::uint64_t z = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^ salt;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0;
}

// Grid line positions: evenly spaced, each moved by up to a fifth of the spacing.
double gridLine(int index, std::uint64_t salt) {
  // Example: index 3 lies at 420 m, moved by (hash − 0.5) × 56, so anywhere from 392 to 448 m.
  return index * kSpacing + (unitHash(index, 0, salt) - 0.5) * 0.4 * kSpacing;
}

// Rotates counter-clockwise by angle radians, treating east as x and north as y.
GroundPoint turned(GroundPoint point, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {point.east * c - point.north * s, point.east * s + point.north * c};
}

double distanceToSegment(GroundPoint p, GroundPoint a, GroundPoint b) {
  const double dx = b.east - a.east;
  const double dy = b.north - a.north;
  const double length2 = dx * dx + dy * dy;
  // t is where p falls along a to b as a fraction of the segment, clamped next to the ends; a
  // zero-length segment measures to a alone.
  double t = length2 > 0.0 ? ((p.east - a.east) * dx + (p.north - a.north) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.east - (a.east + t * dx), p.north - (a.north + t * dy));
}

}  // namespace

bool GroundEllipse::contains(GroundPoint point) const {
  // Turning back through the ellipse's angle into its own frame reduces the test to x²/a² + y²/b²
  // ≤ 1.
  const GroundPoint local = turned({point.east - centre.east, point.north - centre.north}, -angle);
  const double u = local.east / radiusEast;
  const double v = local.north / radiusNorth;
  return u * u + v * v <= 1.0;
}

GroundBox GroundEllipse::box() const {
  // A square of the larger radius holds the ellipse at any angle.
  const double r = std::max(radiusEast, radiusNorth);
  return {centre.east - r, centre.north - r, centre.east + r, centre.north + r};
}

const MapData& MapData::shared() {
  static const MapData data;
  return data;
}

MapData::MapData() {
  // 641 samples 50 m apart with east rising by index; nearRiver depends on both.
  for (double east = -16000.0; east <= 16000.0; east += 50.0) {
    const double north = -1450.0 + 520.0 * std::sin(east / 3100.0 + 0.7) + 170.0 * std::sin(east / 1150.0 + 2.0);
    river_.push_back({east, north});
    // Records the band of north positions the river reaches, for nearRiver's quick rejection.
    riverSouth_ = std::min(riverSouth_, north);
    riverNorth_ = std::max(riverNorth_, north);
  }
  parks_ = {{{-1900.0, 1300.0}, 950.0, 560.0, 0.15},
            {{2500.0, 2300.0}, 480.0, 400.0, -0.3},
            {{-300.0, -3300.0}, 420.0, 650.0, 0.4}};
  lakes_ = {{{-2050.0, 1250.0}, 420.0, 95.0, 0.35}, {{2470.0, 2280.0}, 120.0, 90.0, 0.0}};
}

std::string MapData::streetName(bool northward, int index) {
  static const char* const kWords[] = {"Alder",   "Ash",    "Beech",  "Birch", "Bramble", "Cedar",   "Chestnut",
                                       "Clover",  "Elm",    "Fern",   "Hazel", "Heather", "Holly",   "Juniper",
                                       "Larch",   "Laurel", "Linden", "Maple", "Meadow",  "Mill",    "Oak",
                                       "Orchard", "Poplar", "Quarry", "Rowan", "Spruce",  "Thistle", "Willow"};
  constexpr int kCount = static_cast<int>(sizeof(kWords) / sizeof(kWords[0]));
  // Indices 0, ±6, ±12 … are main; the remainder is 0 for negative multiples too.
  const bool main = index % kMainEvery == 0;
  // unitHash stays below 1, so word is within 0 … 27.
  const int word = static_cast<int>(unitHash(index, northward ? 1 : 2, 0xE1) * kCount);
  const char* kind = main ? (northward ? "Road" : "Avenue") : (northward ? "Street" : "Lane");
  return std::string(kWords[word]) + " " + kind;
}

GroundPoint MapData::ground(const platform::Coordinate& coordinate) {
  // A flat projection around kDemoLocation that uses the cosine of its latitude for every point;
  // coordinate() below undoes it exactly.
  const double cosine = std::cos(kDemoLocation.latitude * kPi / 180.0);
  return {(coordinate.longitude - kDemoLocation.longitude) * kMetresPerDegree * cosine,
          (coordinate.latitude - kDemoLocation.latitude) * kMetresPerDegree};
}

platform::Coordinate MapData::coordinate(GroundPoint point) {
  const double cosine = std::cos(kDemoLocation.latitude * kPi / 180.0);
  return {kDemoLocation.latitude + point.north / kMetresPerDegree,
          kDemoLocation.longitude + point.east / (kMetresPerDegree * cosine)};
}

GroundPoint MapData::corner(int i, int j) const {
  // A corner's x depends on i alone and its y on j alone, so grid lines are straight before the
  // bend of up to kBend metres and the turn of kGridTurn.
  const double x = gridLine(i, 0x51);
  const double y = gridLine(j, 0xA7);
  const GroundPoint bent{x + kBend * std::sin(y / 870.0 + 0.3), y + kBend * std::sin(x / 1270.0 + 1.1)};
  return turned(bent, kGridTurn);
}

bool MapData::nearRiver(GroundPoint point, double margin) const {
  const double reach = kRiverWidth / 2.0 + margin;
  // Points outside the river's north band, widened by reach, are rejected without checking any
  // segment.
  if (point.north < riverSouth_ - reach || point.north > riverNorth_ + reach) return false;
  // The river runs west to east with samples 50 m apart.
  const auto index = static_cast<long>((point.east - river_.front().east) / 50.0);
  // Only samples within reach of the point's east position, plus two on either side, can be close
  // enough; a point past the river's east end gets first beyond last and no match.
  const long first = std::max(0L, index - static_cast<long>(reach / 50.0) - 2);
  const long last = std::min(static_cast<long>(river_.size()) - 1, index + static_cast<long>(reach / 50.0) + 2);
  for (long k = first; k < last; ++k) {
    const auto a = static_cast<std::size_t>(k);
    if (distanceToSegment(point, river_[a], river_[a + 1]) <= reach) return true;
  }
  return false;
}

bool MapData::inLargePark(GroundPoint point) const {
  return std::any_of(parks_.begin(), parks_.end(), [&](const GroundEllipse& park) { return park.contains(point); });
}

bool MapData::blockIsSkipped(int i, int j) const {
  const GroundPoint corners[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
  const GroundPoint centre{(corners[0].east + corners[2].east) / 2.0, (corners[0].north + corners[2].north) / 2.0};
  // The centre is taken halfway along the diagonal from corner 0 to corner 2.
  if (inLargePark(centre)) return true;
  return std::any_of(std::begin(corners), std::end(corners), [&](GroundPoint p) { return nearRiver(p, 15.0); });
}

void MapData::indexRange(const GroundBox& box, int& iLow, int& iHigh, int& jLow, int& jHigh) const {
  double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
  for (const GroundPoint p : {GroundPoint{box.west, box.south}, GroundPoint{box.east, box.south},
                              GroundPoint{box.east, box.north}, GroundPoint{box.west, box.north}}) {
    const GroundPoint g = turned(p, -kGridTurn);
    xMin = std::min(xMin, g.east);
    xMax = std::max(xMax, g.east);
    yMin = std::min(yMin, g.north);
    yMax = std::max(yMax, g.north);
  }
  // The margin covers the bend and the jitter of up to 28 m. Example, ignoring the turn: east 0 …
  // 1000 m gives iLow = floor(−164 / 140) = −2 and iHigh = ceil(1164 / 140) = 9.
  const double margin = kBend + kSpacing;
  iLow = std::max(-kExtent, static_cast<int>(std::floor((xMin - margin) / kSpacing)));
  iHigh = std::min(kExtent, static_cast<int>(std::ceil((xMax + margin) / kSpacing)));
  jLow = std::max(-kExtent, static_cast<int>(std::floor((yMin - margin) / kSpacing)));
  jHigh = std::min(kExtent, static_cast<int>(std::ceil((yMax + margin) / kSpacing)));
}

GroundBox MapData::townBox() const {
  // (86 + 1) × 140 = 12180 m on each side of the centre.
  const double reach = (kExtent + 1) * kSpacing;
  return {-reach, -reach, reach, reach};
}

std::vector<MapData::Block> MapData::blocks(const GroundBox& box) const {
  std::vector<Block> out;
  int iLow, iHigh, jLow, jHigh;
  indexRange(box, iLow, iHigh, jLow, jHigh);
  // Block (i, j) lies between grid lines i and i + 1 and between j and j + 1, so each upper index
  // is excluded here.
  for (int i = iLow; i < iHigh; ++i) {
    for (int j = jLow; j < jHigh; ++j) {
      if (blockIsSkipped(i, j)) continue;
      Block block{{corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)},
                  unitHash(i, j, 0x3C) < 0.06 ? BlockKind::park : BlockKind::built,
                  unitHash(i, j, 0x77)};
      out.push_back(block);
    }
  }
  return out;
}

std::vector<MapData::Street> MapData::streets(const GroundBox& box, bool minor) const {
  std::vector<Street> out;
  int iLow, iHigh, jLow, jHigh;
  indexRange(box, iLow, iHigh, jLow, jHigh);
  // Walks one grid line from corner to corner; `at(k)` is its k-th corner.
  const auto walk = [&](bool main, const std::string& name, int first, int last, const auto& at) {
    // Without minor, only main lines are walked.
    if (!main && !minor) return;
    Street run{{}, main, name, first};
    for (int k = first; k < last; ++k) {
      const GroundPoint from = at(k);
      const GroundPoint to = at(k + 1);
      const GroundPoint middle{(from.east + to.east) / 2.0, (from.north + to.north) / 2.0};
      // Only main roads bridge the river; minor streets stop at its banks and
      // at the edges of the large parks.
      const bool shown = main || !(nearRiver(from, 5.0) || nearRiver(to, 5.0) || inLargePark(middle));
      if (shown) {
        if (run.points.empty()) {
          run.points.push_back(from);
          run.firstSegment = k;
        }
        run.points.push_back(to);
      } else if (!run.points.empty()) {
        out.push_back(std::move(run));
        run = Street{{}, main, name, k};
      }
    }
    if (!run.points.empty()) out.push_back(std::move(run));
  };
  // Lines run from iLow to iHigh inclusive, one more than the blocks between them.
  for (int i = iLow; i <= iHigh; ++i) {
    walk(i % kMainEvery == 0, streetName(true, i), jLow, jHigh, [&](int j) { return corner(i, j); });
  }
  for (int j = jLow; j <= jHigh; ++j) {
    walk(j % kMainEvery == 0, streetName(false, j), iLow, iHigh, [&](int i) { return corner(i, j); });
  }
  return out;
}

}  // namespace standin
