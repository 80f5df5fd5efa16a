#pragma once

#include <memory>
#include <optional>

#include "platform/sensors/Acceleration.h"
#include "platform/sensors/Device.h"

namespace platform {

// The program's access to the accelerometer, polled: no handler, the
// device's own sampling interval.
class MotionManager {
 public:
  explicit MotionManager(std::shared_ptr<Device> device = Device::main()) : device_(std::move(device)) {}
  ~MotionManager() { device_->wantAccelerometer(this, false); }
  MotionManager(const MotionManager&) = delete;
  MotionManager& operator=(const MotionManager&) = delete;

  void startAccelerometerUpdates();
  // The last sample stays readable after a stop.
  void stopAccelerometerUpdates();
  bool accelerometerActive() const { return active_; }

  // The latest sample; none before updates first started and a sample came.
  std::optional<AccelerometerData> accelerometerData() const {
    return active_ ? device_->accelerometerData() : lastSample_;
  }

 private:
  std::shared_ptr<Device> device_;
  bool active_ = false;
  std::optional<AccelerometerData> lastSample_;
};

}  // namespace platform
