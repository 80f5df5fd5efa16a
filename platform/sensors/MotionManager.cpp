/*
 * Turns this manager's accelerometer feed on and off at the device, and keeps the sample read when
 * stopping so it stays readable.
 */
#include "platform/sensors/MotionManager.h"

namespace platform {

void MotionManager::startAccelerometerUpdates() {
  active_ = true;
  device_->wantAccelerometer(this, true);
}

void MotionManager::stopAccelerometerUpdates() {
  if (!active_) return;
  active_ = false;
  device_->wantAccelerometer(this, false);
  lastSample_ = device_->accelerometerData();
}

}  // namespace platform
