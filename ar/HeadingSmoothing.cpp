/*
 * Blends the compass heading into the displayed heading, or jumps straight to it on a large
 * change.
 */
#include "ar/HeadingSmoothing.h"

#include <cmath>

namespace ar {

double smoothHeading(double current, double heading, double factor) {
  if (factor == 1.0) return heading;
  if (std::fabs(current - heading) <= 50.0) return factor * heading + (1.0 - factor) * current;
  return heading;
}

}  // namespace ar
