/*
 * Checks platform::geodesicDistance against the WGS84 inverse solution from GeographicLib. Random
 * short lines come from solving the direct problem from random starts. Fixed cases cover the
 * poles, the date line, both sides of 100 km and long lines. A latitude off the earth or a NaN
 * latitude must give NaN.
 */
#include "platform/geo/Geodesic.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <GeographicLib/Geodesic.hpp>

namespace {

using platform::Coordinate;
using platform::geodesicDistance;

const GeographicLib::Geodesic& wgs84() {
  return GeographicLib::Geodesic::WGS84();
}

double exact(const Coordinate& from, const Coordinate& to) {
  double metres = 0.0;
  // Inverse writes the distance into metres by reference; the overload chosen asks for no
  // azimuths.
  wgs84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, metres);
  return metres;
}

// The end of a geodesic of `metres` leaving `from` at `azimuth`.
Coordinate travel(const Coordinate& from, double azimuth, double metres) {
  Coordinate to;
  wgs84().Direct(from.latitude, from.longitude, azimuth, metres, to.latitude, to.longitude);
  return to;
}

// Lines up to 100 km anywhere on the earth, in every direction, agree with
// the exact solution to 10 µm (the short-line formula's worst is about 1 µm).
TEST(GeodesicDistance, ShortLinesMatchTheExactSolutionEverywhere) {
  // The fixed seed gives the same 20000 lines on every run, so a failing line printed below can be
  // run again.
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> latitude(-90.0, 90.0);
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  std::uniform_real_distribution<double> azimuth(0.0, 360.0);
  std::uniform_real_distribution<double> length(0.0, 100'000.0);
  for (int i = 0; i < 20000; ++i) {
    const Coordinate from{latitude(random), longitude(random)};
    const Coordinate to = travel(from, azimuth(random), length(random));
    ASSERT_NEAR(geodesicDistance(from, to), exact(from, to), 1e-5)
        << from.latitude << ", " << from.longitude << " → " << to.latitude << ", " << to.longitude;
  }
}

TEST(GeodesicDistance, AwkwardPlacesAndBothSidesOfTheShortLineLimit) {
  // The two limit cases are built 10 m either side of 100 km with travel(), so both sides of the
  // short-line limit are tested.
  const struct {
    const char* name;
    Coordinate from;
    Coordinate to;
  } cases[] = {
      {"same point", {51.50998, -0.1337}, {51.50998, -0.1337}},
      {"a centimetre", {51.50998, -0.1337}, travel({51.50998, -0.1337}, 33.0, 0.01)},
      {"across the date line", {-16.5, 179.99}, {-16.45, -179.95}},
      {"over the north pole", {89.99, 0.0}, {89.99, 180.0}},
      {"from the south pole", {-90.0, 0.0}, {-89.95, 123.0}},
      {"along the equator", {0.0, -0.04}, {0.0, 0.04}},
      {"just under the limit", {45.0, 10.0}, travel({45.0, 10.0}, 60.0, 99'990.0)},
      {"just over the limit", {45.0, 10.0}, travel({45.0, 10.0}, 60.0, 100'010.0)},
      {"across an ocean", {40.6, -73.8}, {51.6, -0.5}},
      {"antipodes", {0.0, 0.0}, {0.0, 180.0}},
  };
  // Each case is measured in both directions against the same exact figure, so the result must be
  // symmetric to 10 µm as well as correct.
  for (const auto& c : cases) {
    EXPECT_NEAR(geodesicDistance(c.from, c.to), exact(c.from, c.to), 1e-5) << c.name;
    EXPECT_NEAR(geodesicDistance(c.to, c.from), exact(c.from, c.to), 1e-5) << c.name;
  }
}

TEST(GeodesicDistance, LatitudeOffTheEarthHasNoDistance) {
  // 91° lies past the pole, and NaN is no latitude at all; neither may yield a number.
  EXPECT_TRUE(std::isnan(geodesicDistance({91.0, 0.0}, {90.0, 0.0})));
  EXPECT_TRUE(std::isnan(geodesicDistance({0.0, 0.0}, {std::nan(""), 0.0})));
}

}  // namespace
