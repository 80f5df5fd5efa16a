/*
 * Checks the overlay arithmetic and heading smoothing with table-driven cases. overlayOriginX and
 * overlayOriginY place the 360-degree overlay against the screen, and screenWidthInDegrees
 * converts points to degrees. smoothHeading blends a new compass heading into the current one by a
 * factor, and snaps to the new heading when the two lie more than 50 degrees apart.
 */
#include <limits>

#include <gtest/gtest.h>

#include "ar/HeadingSmoothing.h"
#include "ar/OverlayGeometry.h"

namespace {

// x puts the heading in the middle at 14 points per degree; y is 960 points
// per radian of pitch below 60; tolerance 1e-9 points.
TEST(OverlayGeometry, FrameOfA375By667View) {
  // Worked row: heading 10 on a 375-point view gives 187.5 − 140 = 47.5, and pitch 0.5 gives 480 +
  // 60 = 540.
  const struct {
    double heading;
    double pitch;
    double x;
    double y;
  } cases[] = {
      {0.0, 0.0, 375.0 / 2, 60.0},
      {10.0, 0.0, 375.0 / 2 - 10 * 14.0, 60.0},
      {0.0, 0.5, 375.0 / 2, 0.5 * 960.0 + 60.0},
      {360.0, -0.0625, 375.0 / 2 - 360 * 14.0, -0.0625 * 960.0 + 60.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ar::overlayOriginX(375.0, c.heading), c.x, 1e-9) << c.heading;
    EXPECT_NEAR(ar::overlayOriginY(c.pitch), c.y, 1e-9) << c.pitch;
  }
  // The overlay spans the full circle: 360 × 14 = 5040 points.
  EXPECT_EQ(ar::overlayViewWidth, 360 * 14.0);
}

TEST(OverlayGeometry, ScreenWidthInDegrees) {
  // 375 / 14 is about 26.79 degrees, and a zero-width screen gives exactly zero.
  EXPECT_NEAR(ar::screenWidthInDegrees(375.0), 375.0 / 14, 1e-9);
  EXPECT_NEAR(ar::screenWidthInDegrees(667.0), 667.0 / 14, 1e-9);
  EXPECT_EQ(ar::screenWidthInDegrees(0.0), 0.0);
}

// Expected values: the factor's weighted mean worked by hand; 1e-9 degrees.
TEST(HeadingSmoothing, SmoothsOnlyWithinFiftyDegreesWithoutWrapping) {
  // Rows trace current + factor × (heading − current): 100 + 0.05 × 10 = 100.5 and 100 + 0.05 × 50
  // = 102.5. The difference is taken raw, with no wrap, so 355 and 5 are 350 apart and snap. A NaN
  // current fails the comparison and also snaps.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    double current;
    double heading;
    double factor;
    double expected;
  } cases[] = {
      {"default factor takes the heading", 100.0, 110.0, 1.0, 110.0},
      {"default factor across north", 355.0, 5.0, 1.0, 5.0},
      {"one step of 0.05", 100.0, 110.0, 0.05, 100.5},
      {"exactly 50 apart still smooths", 100.0, 150.0, 0.05, 102.5},
      {"51 apart snaps", 100.0, 151.0, 0.05, 151.0},
      {"50 apart downwards smooths", 100.0, 50.0, 0.05, 97.5},
      {"no smoothing across north", 355.0, 5.0, 0.05, 5.0},
      {"factor 0 holds", 0.0, 30.0, 0.0, 0.0},
      {"factor 0 snaps beyond 50", 0.0, 60.0, 0.0, 60.0},
      {"factor above 1 is not clamped", 100.0, 110.0, 2.0, 120.0},
      {"negative factor is not clamped", 100.0, 110.0, -1.0, 90.0},
      {"current not a number snaps", nan, 10.0, 0.05, 10.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ar::smoothHeading(c.current, c.heading, c.factor), c.expected, 1e-9) << c.what;
}

TEST(HeadingSmoothing, FactorZeroHoldsTickAfterTick) {
  double current = 0.0;
  for (int tick = 0; tick < 100; ++tick) current = ar::smoothHeading(current, 30.0, 0.0);
  EXPECT_EQ(current, 0.0);
}

TEST(HeadingSmoothing, ConvergesOnASteadyHeading) {
  double current = 100.0;
  // After 600 ticks the remaining gap is 10 × 0.95^600, about 4e-13, well inside 1e-9.
  for (int tick = 0; tick < 600; ++tick) current = ar::smoothHeading(current, 110.0, 0.05);
  EXPECT_NEAR(current, 110.0, 1e-9);
}

}  // namespace
