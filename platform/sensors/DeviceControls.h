#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/sensors/Device.h"
#include "platform/sensors/DeviceOrientation.h"

namespace platform {

// Moves a device by hand, a step at a time: the window host binds keys to
// these actions so that a person can turn, tilt and walk the simulated phone.
// Each action sends the device a new reading at once (main thread).
class DeviceControls {
 public:
  enum class Action { turnLeft, turnRight, tiltUp, tiltDown, stepForward, stepBack };

  static constexpr double kTurnStep = 5.0;      // degrees of heading
  static constexpr double kTiltStep = 5.0;      // degrees of pitch
  static constexpr double kWalkStep = 10.0;     // metres along the heading
  static constexpr double kMaximumTilt = 85.0;  // degrees up or down from upright

  explicit DeviceControls(std::shared_ptr<Device> device = Device::main()) : device_(std::move(device)) {}

  void perform(Action action);

  // The action of a key, by the key's name as the window host reads it:
  // "Left" and "Right" turn, "Up" and "Down" tilt, "W" and "S" walk.
  static std::optional<Action> actionForKey(std::string_view keyName);

  // How the device is held; the accelerometer's axes turn with it.
  void setOrientation(DeviceOrientation orientation);
  // Degrees from upright, positive with the camera looking up.
  double tilt() const { return tilt_; }
  // Tilts to `degrees` from upright, held within kMaximumTilt either way.
  void setTilt(double degrees) { tiltBy(degrees - tilt_); }

 private:
  void turn(double degrees);
  void tiltBy(double degrees);
  void walk(double metres);

  std::shared_ptr<Device> device_;
  DeviceOrientation orientation_ = DeviceOrientation::portrait;
  double tilt_ = 0.0;
};

}  // namespace platform
