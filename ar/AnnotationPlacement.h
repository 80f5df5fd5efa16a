#pragma once

#include <cstdint>

namespace ar {

// Where an annotation view stands on the overlay and when it is on it.
// Azimuths and headings in degrees (0 north, 90 east); layout in points.

// `a` − `b` in degrees, folded once into −180 … 180, so the difference is
// taken across north (5 − 355 gives 10).
double azimuthDifference(double a, double b);

// Heading region near north: 1 below 40 degrees, −1 above 320, 0 otherwise.
// The seam shift of the layout changes only when the region does.
int headingRegion(double heading);

// x of a view `viewWidth` wide centred on `azimuth`. Near north the view is
// laid out a full circle to the left or right of its plain place, so that it
// shows beside a heading on the other side of the seam: with `heading` below
// 40 an azimuth above 320 moves left by the overlay's width, with `heading`
// above 320 an azimuth below 40 moves right.
double annotationOriginX(double azimuth, double viewWidth, double heading);

// y of a view `viewHeight` high on `level` (0 lowest) of a screen
// `screenHeight` high: level 0 puts its top at 65 % of the screen, each level
// raises it by its height plus a gap that grows with the square of the level.
double annotationOriginY(double screenHeight, double viewHeight, std::int64_t level);

// Whether an annotation at `azimuth` lies within one screen width
// (`degreesPerScreen`) of `heading`, measured across north; strict.
bool isWithinScreen(double heading, double azimuth, double degreesPerScreen);

}  // namespace ar
