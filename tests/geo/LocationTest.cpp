/*
 * Checks the inclusive coordinate bounds and Location distances in both directions against fixed
 * reference figures. With a manual clock, it checks the defaults of a Location made from a
 * coordinate alone. It also checks that a default Heading is invalid.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/geo/Heading.h"
#include "platform/geo/Location.h"
#include "tests/support/ManualTime.h"

namespace {

using platform::Coordinate;
using platform::Location;

TEST(Coordinate, ValidityBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    Coordinate c;
    bool valid;
  } cases[] = {
      {{0, 0}, true},          {{90, 180}, true},      {{-90, -180}, true},
      {{90.0001, 0}, false},   {{-90.0001, 0}, false}, {{0, 180.0001}, false},
      {{0, -180.0001}, false}, {{nan, 0}, false},      {{0, nan}, false},
  };
  // ±90 and ±180 themselves pass, 0.0001 beyond either bound fails, and NaN in either field fails.
  for (const auto& c : cases) EXPECT_EQ(c.c.isValid(), c.valid) << c.c.latitude << ", " << c.c.longitude;
}

// Reference distances: GeographicLib's documented JFK–LHR example and the
// equatorial arc of one degree (a × π / 180). Tolerance 1 mm.
TEST(Location, GeodesicDistancesToTheMillimetre) {
  const struct {
    Coordinate from;
    Coordinate to;
    double metres;
  } cases[] = {
      {{40.6, -73.8}, {51.6, -0.5}, 5551759.400319},
      {{0, 0}, {0, 1}, 111319.490793},
      {{51.5, -0.12}, {51.5, -0.12}, 0.0},
  };
  // Each pair is measured both ways, so distanceFrom must be symmetric; 1e-3 is the millimetre the
  // test name asks for.
  for (const auto& c : cases) {
    const auto a = Location::make(c.from, 0, 0, 0, 0);
    const auto b = Location::make(c.to, 0, 0, 0, 0);
    EXPECT_NEAR(b->distanceFrom(*a), c.metres, 1e-3);
    EXPECT_NEAR(a->distanceFrom(*b), c.metres, 1e-3);
  }
}

class LocationClockTest : public testing_support::ManualTimeTest {};

TEST_F(LocationClockTest, FromCoordinateAloneHasDefaultsAndIsDatedNow) {
  // Time moves 2 s first, so a timestamp equal to now() shows the clock was read when make ran.
  advance(2.0);
  const auto location = Location::make({51.50998, -0.1337});
  EXPECT_EQ(location->coordinate(), (Coordinate{51.50998, -0.1337}));
  EXPECT_EQ(location->altitude(), 0.0);
  EXPECT_EQ(location->horizontalAccuracy(), Location::kDefaultHorizontalAccuracy);
  // Only the sign is checked: any negative vertical accuracy passes.
  EXPECT_LT(location->verticalAccuracy(), 0.0);
  EXPECT_EQ(location->timestamp(), now());
}

TEST(Heading, InvalidByDefault) {
  EXPECT_LT(platform::Heading{}.trueHeading, 0.0);
}

}  // namespace
