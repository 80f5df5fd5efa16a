/*
 * Layout arithmetic for annotation views: azimuth differences folded across north, the seam region
 * of a heading, and a view's origin on the overlay from its azimuth, level and heading.
 */
#include "ar/AnnotationPlacement.h"

#include <cmath>

#include "ar/OverlayGeometry.h"

namespace ar {

double azimuthDifference(double a, double b) {
  double d = a - b;
  if (d > 180.0) {
    d -= 360.0;
  } else if (d < -180.0) {
    d += 360.0;
  }
  return d;
}

int headingRegion(double heading) {
  if (heading < 40.0) return 1;
  if (heading > 320.0) return -1;
  return 0;
}

double annotationOriginX(double azimuth, double viewWidth, double heading) {
  double x = azimuth * horizontalPixelsPerDegree - viewWidth * 0.5;
  // Heading 10, azimuth 350, width 100: 350 × 14 − 50 = 4850, minus 5040 gives −190, left of the
  // overlay's origin.
  if (heading < 40.0 && azimuth > 320.0) {
    x -= overlayViewWidth;
  } else if (heading > 320.0 && azimuth < 40.0) {
    x += overlayViewWidth;
  }
  return x;
}

double annotationOriginY(double screenHeight, double viewHeight, std::int64_t level) {
  const auto l = static_cast<double>(level);
  return 0.65 * screenHeight - viewHeight * l - 4.0 * l * l;
}

bool isWithinScreen(double heading, double azimuth, double degreesPerScreen) {
  return std::fabs(azimuthDifference(heading, azimuth)) < degreesPerScreen;
}

}  // namespace ar
