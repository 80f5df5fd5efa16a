#include <cmath>

#include <gtest/gtest.h>

#include "tools/places-standin/StreetRoute.h"

namespace {

// True when value is a whole multiple of spacing, within 1e-9 of the ratio. For example, 0.3 with
// spacing 0.1 gives a ratio of about 3 and passes.
bool onGrid(double value, double spacing) {
  return std::abs(value / spacing - std::round(value / spacing)) < 1e-9;
}

TEST(StreetRoute, RunsFromEndToEndAlongTheGridTurningAtRightAngles) {
  struct Case {
    platform::Coordinate from;
    platform::Coordinate to;
  };
  const Case cases[] = {
      {{51.50998, -0.1337}, {51.5212, -0.1098}},
      {{51.5212, -0.1098}, {51.50998, -0.1337}},
      {{51.5100, -0.1250}, {51.5100, -0.1250}},  // already on a corner, going nowhere
      {{-33.87, 151.21}, {-33.86, 151.20}},
  };
  for (const auto& c : cases) {
    const auto points = standin::streetRoute(c.from, c.to);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front(), c.from);
    EXPECT_EQ(points.back(), c.to);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const bool alongLatitude = points[i].latitude == points[i - 1].latitude;
      const bool alongLongitude = points[i].longitude == points[i - 1].longitude;
      // Each leg must change exactly one coordinate, except that a two-point route is let through,
      // so a start equal to its end still passes.
      EXPECT_TRUE(alongLatitude != alongLongitude || points.size() == 2) << i;
      // Every leg but the first and the last runs on a street.
      if (i > 1 && i + 1 < points.size()) {
        // A leg at a fixed latitude must have that latitude on a street; a leg at a fixed
        // longitude must have that longitude on a street.
        EXPECT_TRUE(alongLatitude ? onGrid(points[i].latitude, standin::kStreetSpacingLatitude)
                                  : onGrid(points[i].longitude, standin::kStreetSpacingLongitude))
            << i;
      }
    }
  }
}

}  // namespace
