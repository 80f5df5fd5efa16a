#pragma once

#include "platform/maps/MapCamera.h"

namespace platform {

// A camera move from one camera to another over `duration` seconds, eased
// in and out: the centre moves straight in world units (the short way round
// the antimeridian), the zoom linearly, the heading the short way round.
class CameraAnimation {
 public:
  CameraAnimation(const MapCamera& from, const MapCamera& to, double startTime, double duration);

  // The camera at monotonic `time`; `to` itself from the end on.
  MapCamera cameraAt(double time) const;
  bool isFinished(double time) const { return time >= startTime_ + duration_; }
  const MapCamera& target() const { return to_; }

 private:
  MapCamera from_;
  MapCamera to_;
  double startTime_;
  double duration_;
};

}  // namespace platform
