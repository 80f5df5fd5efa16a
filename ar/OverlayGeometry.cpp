/*
 * Turns heading, pitch and view width into overlay positions and angles using the fixed scales.
 */
#include "ar/OverlayGeometry.h"

namespace ar {

double overlayOriginX(double viewWidth, double heading) {
  return viewWidth * 0.5 - heading * horizontalPixelsPerDegree;
}

double overlayOriginY(double pitch) {
  return pitch * verticalPixelsPerRadian + 60.0;
}

double screenWidthInDegrees(double viewWidth) {
  return viewWidth / overlayViewWidth * 360.0;
}

}  // namespace ar
