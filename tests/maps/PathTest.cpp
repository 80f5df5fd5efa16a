/*
 * Checks Path: it reads encoded polyline text, refuses text it cannot read, and keeps a line
 * across the antimeridian unbroken in world coordinates.
 */
#include <gtest/gtest.h>

#include "platform/geo/Polyline.h"
#include "platform/maps/Path.h"

namespace {

using platform::Path;

TEST(PathTest, ReadsEncodedPolylineText) {
  // The format's own example.
  auto path = Path::fromEncodedPath("_p~iF~ps|U_ulLnnqC_mqNvxq`@");
  ASSERT_TRUE(path);
  ASSERT_EQ(path->count(), 3u);
  EXPECT_NEAR(path->coordinates()[0].latitude, 38.5, 1e-9);
  EXPECT_NEAR(path->coordinates()[2].longitude, -126.453, 1e-9);
}

TEST(PathTest, TextNotInTheFormatMakesNoPath) {
  // The first string is the example above, cut off after eleven characters.
  EXPECT_FALSE(Path::fromEncodedPath("_p~iF~ps|U_"));
  EXPECT_FALSE(Path::fromEncodedPath("\x01\x02"));
}

TEST(PathTest, ALineAcrossTheAntimeridianStaysOneLine) {
  Path path({{0.0, 179.0}, {0.0, -179.0}});
  const auto& world = path.worldPoints();
  // Longitude -179 is placed one turn on, at 181. The step is then 2 degrees, which is 2/360 of
  // the world width, not almost a whole width back.
  EXPECT_NEAR(world[1].x - world[0].x, 2.0 / 360.0, 1e-12);
}

}  // namespace
