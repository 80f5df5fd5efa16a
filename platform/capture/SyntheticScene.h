#pragma once

#include "platform/capture/VideoFrame.h"

namespace platform {

// A made-up outdoor view all round (sky, sun, a skyline, a street running
// north and south) for the synthetic camera when it is given no picture:
// something to look at behind the AR labels on a machine without a camera.
// Each frame is the part of the panorama a camera sees for a heading and a
// pitch, so the picture pans and tilts with the device as a real camera's
// does. The scale fits the AR view in a portrait phone screen (the 640 x 480
// frame filling 375 x 667 points): 10 pixels a degree of heading match its
// 14 points a degree, 690 pixels a radian of pitch its 960 points a radian.
// A screen drawing the frame smaller (a landscape one, whose long side spans
// the frame's width) asks for the scene magnified by as much.
class SyntheticPanorama {
 public:
  static constexpr double kPixelsPerDegree = 10.0;
  static constexpr double kPixelsPerRadianOfPitch = 690.0;

  // Frames of `frameWidth` x `frameHeight` pixels; the horizon stands 3/5
  // down an upright frame. `magnification` (within 1/4 to 4) multiplies both
  // scales above.
  SyntheticPanorama(int frameWidth, int frameHeight, double magnification = 1.0);

  double pixelsPerDegree() const { return pixelsPerDegree_; }
  double pixelsPerRadianOfPitch() const { return pixelsPerRadianOfPitch_; }

  // The view towards `heading` (degrees, 0 north, 90 east) at `pitch`
  // (radians, 0 upright, positive looking up, which lowers the horizon).
  VideoFrame view(double heading, double pitch) const;

 private:
  int frameWidth_;
  int frameHeight_;
  double pixelsPerDegree_;
  double pixelsPerRadianOfPitch_;
  VideoFrame strip_;  // 360 degrees wide, one frame high
};

// The upright view towards north.
VideoFrame syntheticScene(int width, int height);

}  // namespace platform
