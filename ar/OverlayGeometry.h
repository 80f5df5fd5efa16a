#pragma once

namespace ar {

// The overlay stands for the whole horizon: its annotation views sit at
// their azimuth, and the overlay moves under the screen with heading and pitch.
inline constexpr double horizontalPixelsPerDegree = 14.0;
// Points: one full circle of azimuth (5040).
inline constexpr double overlayViewWidth = horizontalPixelsPerDegree * 360.0;
// Points of vertical overlay shift per radian of pitch.
inline constexpr double verticalPixelsPerRadian = 960.0;

// x of the overlay's origin, in points, that puts `heading` (degrees, 0 north,
// 90 east) in the middle of a view `viewWidth` points wide.
double overlayOriginX(double viewWidth, double heading);
// y of the overlay's origin, in points, for a device pitch in radians
// (0 for a device held upright).
double overlayOriginY(double pitch);
// Width of a view `viewWidth` points wide in degrees of azimuth.
double screenWidthInDegrees(double viewWidth);

}  // namespace ar
