// Wrap-around at north: azimuth differences, the layout's seam shift, the
// heading regions and the visibility window.
#include <gtest/gtest.h>

#include "ar/AnnotationPlacement.h"
#include "ar/OverlayGeometry.h"

namespace {

TEST(AzimuthDifference, FoldsOnceAcrossNorth) {
  const struct {
    double a;
    double b;
    double d;
  } cases[] = {
      {10, 15, -5},   {15, 10, 5},   {358, 2, -4}, {2, 358, 4}, {5, 355, 10},         {355, 5, -10},
      {0, 180, -180}, {180, 0, 180}, {0, 360, 0},  {360, 0, 0}, {270, 89, 181 - 360}, {100, 15, 85},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ar::azimuthDifference(c.a, c.b), c.d) << c.a << " - " << c.b;
}

TEST(HeadingRegion, BoundariesBelongToTheMiddle) {
  const struct {
    double heading;
    int region;
  } cases[] = {
      {0, 1}, {39.999, 1}, {40, 0}, {180, 0}, {320, 0}, {320.001, -1}, {359.9, -1}, {-1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ar::headingRegion(c.heading), c.region) << c.heading;
}

// A view 200 points wide; x = azimuth × 14 − 100, shifted by 5040 at the seam.
TEST(AnnotationOriginX, ShiftsAcrossTheNorthSeamOnly) {
  const struct {
    const char* what;
    double heading;
    double azimuth;
    double x;
  } cases[] = {
      {"heading 10, azimuth 350 moves left", 10, 350, 4900 - 100 - 5040},
      {"heading 350, azimuth 10 moves right", 350, 10, 140 - 100 + 5040},
      {"heading 45, azimuth 350 stays", 45, 350, 4900 - 100},
      {"heading 10, azimuth exactly 320 stays", 10, 320, 4480 - 100},
      {"heading 350, azimuth exactly 40 stays", 350, 40, 560 - 100},
      {"heading exactly 40 shifts nothing", 40, 350, 4900 - 100},
      {"heading exactly 320 shifts nothing", 320, 10, 140 - 100},
      {"heading 90, azimuth 90", 90, 90, 1260 - 100},
      {"heading 0, azimuth 360 moves left", 0, 360, 5040 - 100 - 5040},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ar::annotationOriginX(c.azimuth, 200, c.heading), c.x) << c.what;
}

// A view's centre on a 375-point screen, from the overlay's origin and the
// view's own, lies at its angle from the heading (14 points per degree) on
// the side it lies, also across north.
TEST(AnnotationOriginX, SeamShiftedViewShowsBesideTheHeading) {
  const double viewWidth = 200;
  const double screenWidth = 375;
  const struct {
    const char* what;
    double heading;
    double azimuth;
    double degreesRightOfCentre;
  } cases[] = {
      {"heading 10, azimuth 350", 10, 350, -20}, {"heading 350, azimuth 10", 350, 10, 20},
      {"heading 30, azimuth 330", 30, 330, -60}, {"heading 330, azimuth 30", 330, 30, 60},
      {"heading 0, azimuth 360", 0, 360, 0},     {"heading 90, azimuth 100", 90, 100, 10},
  };
  for (const auto& c : cases) {
    const double centreOnScreen = ar::overlayOriginX(screenWidth, c.heading) +
                                  ar::annotationOriginX(c.azimuth, viewWidth, c.heading) + viewWidth * 0.5;
    EXPECT_DOUBLE_EQ(centreOnScreen - screenWidth * 0.5, c.degreesRightOfCentre * 14) << c.what;
  }
}

// 65 % of the screen, less the view's height and a gap of 4 × level² per level.
TEST(AnnotationOriginY, RisesByHeightAndSquaredGap) {
  EXPECT_DOUBLE_EQ(ar::annotationOriginY(667, 100, 0), 0.65 * 667);
  EXPECT_NEAR(ar::annotationOriginY(667, 100, 2), 0.65 * 667 - 2 * 100 - 4 * 2 * 2, 1e-9);
  EXPECT_NEAR(ar::annotationOriginY(667, 100, 5), 0.65 * 667 - 5 * 100 - 4 * 5 * 5, 1e-9);
}

// degreesPerScreen 26.8: the window is strict and measured across north.
TEST(VisibilityWindow, OneScreenWidthAroundTheHeading) {
  const struct {
    double heading;
    double azimuth;
    bool visible;
  } cases[] = {
      {0, 26.8, false}, {0, 26.7, true},  {0, -26.8, false}, {100, 127, false}, {100, 73.3, true},
      {5, 355, true},   {355, 5, true},   {5, 338, false},   {5, 338.5, true},  {180, 0, false},
      {0, 360, true},   {359, 26, false}, {359, 25.7, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ar::isWithinScreen(c.heading, c.azimuth, 26.8), c.visible) << c.heading << " " << c.azimuth;
}

}  // namespace
