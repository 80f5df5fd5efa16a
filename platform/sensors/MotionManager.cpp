#include "platform/sensors/MotionManager.h"

namespace platform {

void MotionManager::stopAccelerometerUpdates() {
  if (!active_) return;
  active_ = false;
  lastSample_ = device_->accelerometerData();
}

}  // namespace platform
