#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/sensors/Device.h"
#include "platform/sensors/DeviceScript.h"

namespace platform {

class Timer;

// Plays readings into a device at given times on the main run loop: fixes
// (dated when played, less their age), headings and accelerometer samples.
// Tests build the readings in code; hosts play a scenario file.
class ScriptedDevice {
 public:
  explicit ScriptedDevice(std::shared_ptr<Device> device = Device::main()) : device_(std::move(device)) {}
  // Readings not yet played are dropped.
  ~ScriptedDevice() { cancel(); }
  ScriptedDevice(const ScriptedDevice&) = delete;
  ScriptedDevice& operator=(const ScriptedDevice&) = delete;

  // Applies the script's settings at once and plays each event `at` seconds from now.
  void play(const DeviceScript& script);

  // One reading `at` seconds from now.
  void fix(double at, const ScriptedFix& fix) { fixes(at, {fix}); }
  void fixes(double at, std::vector<ScriptedFix> fixes);
  void heading(double at, double trueHeading);
  void acceleration(double at, const Acceleration& acceleration);

  // Drops every reading not yet played.
  void cancel();

  const std::shared_ptr<Device>& device() const { return device_; }

 private:
  void schedule(double at, DeviceScript::Reading reading);

  std::shared_ptr<Device> device_;
  std::vector<std::shared_ptr<Timer>> pending_;
  std::size_t sweptSize_ = 16;  // size of pending_ after the last sweep
};

}  // namespace platform
